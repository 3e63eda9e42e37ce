#pragma once
#include <cstdint>
#include <string>

namespace orvex::ado {

// The numbers of the data-access errors, raised as orvex::runtime::Error with their own texts.
namespace adErr {
inline constexpr int32_t InvalidArgument = 3001;
inline constexpr int32_t NoCurrentRecord = 3021;
inline constexpr int32_t IllegalOperation = 3219;
inline constexpr int32_t ItemNotFound = 3265;
inline constexpr int32_t ObjectClosed = 3704;
inline constexpr int32_t InvalidConnection = 3709;
// What a database reports for a statement it cannot run (the database's own message goes with it).
inline constexpr int32_t ProviderFailed = static_cast<int32_t>(0x80004005u);
// A statement run with fewer or more values than it has parameter markers.
inline constexpr int32_t ParameterCount = static_cast<int32_t>(0x80040E10u);
// A command run without command text.
inline constexpr int32_t NoCommandText = static_cast<int32_t>(0x80040E0Cu);
}  // namespace adErr

// The text of a data-access error number.
std::string AdoErrorText(int32_t number);

// Raises the error with its own text; source names the raising object ("ADODB.Recordset").
[[noreturn]] void RaiseAdo(int32_t number, const std::string& source);

// Raises a database failure: its own message, numbered adErr::ProviderFailed.
[[noreturn]] void RaiseProvider(const std::string& message, const std::string& source);

}  // namespace orvex::ado
