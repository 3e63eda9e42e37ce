/*
 * Raises the database services' errors, each naming DatabaseSource as the source of the error.
 */
#include "platform/suite/DatabaseError.h"

#include "platform/ado/AdoError.h"
#include "platform/runtime/Error.h"

namespace orvex::suite {

void RaiseDatabase(const std::string& message) { ado::RaiseProvider(message, DatabaseSource); }

void RaiseParameterCount(size_t markers, size_t values) {
    // Thrown directly, not through RaiseDatabase, so it carries adErr::ParameterCount instead of
    // the provider's failure code.
    throw runtime::Error(ado::adErr::ParameterCount,
                         "The statement has " + std::to_string(markers) + " parameter marker(s) but " +
                             std::to_string(values) + " value(s) were given.",
                         DatabaseSource);
}

void RaiseMoreThanOneStatement() { RaiseDatabase("The SQL text holds more than one statement; run one at a time."); }

void RaiseReadOnly() { RaiseDatabase("The statement would change the database, and this query only reads."); }

}  // namespace orvex::suite
