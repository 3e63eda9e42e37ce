#pragma once
#include <cstdint>
#include <string>

namespace orvex::runtime {

class Error;

// The number of an error as the system shows it to a person: the runtime's own numbers in decimal
// ("76"), and an error code of the system or a database, which is negative as a Long, in hexadecimal
// ("&H80004005").
std::string ErrorNumberText(int32_t number);
// An error as a host prints it: its text and its number, "Unspecified error (&H80004005)".
std::string ErrorText(const Error& error);

}  // namespace orvex::runtime
