/*
 * Reads the diagnostic records of an ODBC handle into one message and raises it as a database
 * failure. Check is the usual entry point; Raise serves a caller that already knows the call
 * failed.
 */
#include "platform/suite/ODBCDiagnostics.h"

#include <sql.h>
#include <sqlext.h>

#include "platform/runtime/Strings.h"
#include "platform/suite/DatabaseError.h"

namespace orvex::suite {

std::string ODBCDiagnostics::Text(int16_t handleType, void* handle) {
    std::string text;
    for (SQLSMALLINT record = 1;; ++record) {
        SQLCHAR state[SQL_SQLSTATE_SIZE + 1] = {};
        SQLINTEGER native = 0;
        SQLSMALLINT length = 0;
        // The first call asks only for the message's length; the loop ends at the first record
        // number the driver does not have.
        if (!SQL_SUCCEEDED(SQLGetDiagRec(handleType, handle, record, state, &native, nullptr, 0, &length))) break;
        // One byte more than the length for the terminator the driver writes, cut back to the
        // length afterwards.
        std::string message(static_cast<size_t>(length) + 1, '\0');
        SQLGetDiagRec(handleType, handle, record, state, &native, reinterpret_cast<SQLCHAR*>(message.data()),
                      static_cast<SQLSMALLINT>(message.size()), &length);
        message.resize(static_cast<size_t>(length));
        const std::string_view said = runtime::TrimBlanks(message);
        if (said.empty() && !text.empty()) continue;  // a record that only repeats the state
        if (!text.empty()) text += "; ";
        text += std::string(said) + " (SQLSTATE " + reinterpret_cast<const char*>(state) + ")";
    }
    // Never empty, so a raised failure always carries some text.
    return text.empty() ? std::string("The ODBC driver reported a failure without a message.") : text;
}

void ODBCDiagnostics::Raise(int16_t handleType, void* handle, const std::string& context) {
    const std::string text = Text(handleType, handle);
    RaiseDatabase(context.empty() ? text : context + ": " + text);
}

bool ODBCDiagnostics::Succeeded(int16_t result) { return SQL_SUCCEEDED(result); }

void ODBCDiagnostics::Check(int16_t result, int16_t handleType, void* handle, const std::string& context) {
    if (!SQL_SUCCEEDED(result)) Raise(handleType, handle, context);
}

}  // namespace orvex::suite
