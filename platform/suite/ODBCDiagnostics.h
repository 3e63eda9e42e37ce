#pragma once
#include <cstdint>
#include <string>

namespace orvex::suite {

// The driver's diagnostics of an ODBC handle (an environment, connection or statement, by its handle
// type), read and raised in the database services' terms.
class ODBCDiagnostics {
public:
    // "message (SQLSTATE xxxxx)" for every diagnostic record, joined by "; ".
    static std::string Text(int16_t handleType, void* handle);
    // Raises the diagnostics of a failed call as a database failure (&H80004005), after the context
    // text when one is given ("context: message (SQLSTATE xxxxx)").
    [[noreturn]] static void Raise(int16_t handleType, void* handle, const std::string& context = {});
    // True when an ODBC return code tells success (with or without information).
    static bool Succeeded(int16_t result);
    // Raises when the result tells failure.
    static void Check(int16_t result, int16_t handleType, void* handle, const std::string& context = {});
};

}  // namespace orvex::suite
