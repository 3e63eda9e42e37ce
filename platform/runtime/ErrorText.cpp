/*
 * Formats errors for people: numbers of zero or more in decimal, negative ones as the eight
 * hexadecimal digits of their 32-bit pattern.
 */
#include "platform/runtime/ErrorText.h"

#include <cstdio>

#include "platform/runtime/Error.h"

namespace orvex::runtime {

std::string ErrorNumberText(int32_t number) {
    if (number >= 0) return std::to_string(number);
    char hex[16];
    // The cast keeps the bit pattern: -2147467259 becomes "&H80004005".
    std::snprintf(hex, sizeof hex, "&H%08X", static_cast<uint32_t>(number));
    return hex;
}

std::string ErrorText(const Error& error) {
    return error.Description() + " (" + ErrorNumberText(error.Number()) + ")";
}

}  // namespace orvex::runtime
