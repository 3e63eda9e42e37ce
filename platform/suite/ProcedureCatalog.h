#pragma once
#include <string>
#include <utility>
#include <vector>

#include "platform/ado/Connection.h"
#include "platform/ado/Parameters.h"

namespace orvex::suite {

// The stored procedures of the catalog library QSYS2: SYSPROCS names them (with their one statement
// where the database keeps it there) and SYSPARMS lists their parameters in order. Read by the same
// queries on every database, so a library file folder and an IBM i describe a procedure alike.
class ProcedureCatalog {
public:
    struct Procedure {
        std::string Schema;
        std::string Name;
        std::string Definition;
    };

    // name: "LIBRARY.NAME", or the name alone to look in every library (the first library in order of
    // name wins). Error when the catalog has no such procedure.
    static Procedure Find(ado::Connection& connection, const std::string& name);
    // Fills the collection with the procedure's parameters: name, direction, and the type, size,
    // precision and scale of the declared type.
    static void Describe(ado::Connection& connection, const Procedure& procedure, ado::Parameters& parameters);
    // The output and input-output parameters that have a defining SQL expression ("DEFAULT"), in order:
    // (parameter name, expression).
    static std::vector<std::pair<std::string, std::string>> OutputExpressions(ado::Connection& connection,
                                                                            const Procedure& procedure);
    // Gives the output parameter of that name the first value of the rows of its expression (Null
    // without a row).
    static void AssignOutput(ado::Parameters& parameters, const std::string& name, ado::Cursor& value);
    // The value of a parameter marker of the procedure's statements: an empty name ("?") takes the next
    // input parameter in order (nextInput counts them), a name the parameter of that name. Error when
    // the inputs run out or no parameter has the name.
    static runtime::Variant MarkerValue(const std::string& procedure, const std::string& marker,
                                        const ado::Parameters& parameters, size_t& nextInput);
};

}  // namespace orvex::suite
