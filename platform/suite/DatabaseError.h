#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace orvex::suite {

// The source named in the errors of the database services.
inline constexpr const char* DatabaseSource = "ORVEX Database";

// A statement stopped because the database did not answer in time (&H80040E31).
inline constexpr int32_t QueryTimedOut = static_cast<int32_t>(0x80040E31u);

// A failure of the database (&H80004005) with its message.
[[noreturn]] void RaiseDatabase(const std::string& message);
// A statement run with another number of values than it has parameter markers (&H80040E10).
[[noreturn]] void RaiseParameterCount(size_t markers, size_t values);
// SQL text that holds a second statement after the first.
[[noreturn]] void RaiseMoreThanOneStatement();
// A statement that would change the database, run by a query that only reads.
[[noreturn]] void RaiseReadOnly();

}  // namespace orvex::suite
