/*
 * Converts a registry value between its held form and the raw bytes that a registry reader or
 * writer exchanges, and renders it as text. A DWORD travels as four bytes, least significant
 * first; a text gains one NUL going out and loses every trailing NUL coming in.
 */
#include "platform/win32/RegistryValue.h"

namespace orvex::win32 {

std::string RegistryValue::Bytes() const {
    if (type == REG_DWORD) {
        std::string bytes(4, '\0');
        // The number 42 (0x2a) becomes the bytes 2a 00 00 00.
        for (int i = 0; i < 4; ++i) bytes[i] = static_cast<char>((number >> (8 * i)) & 0xFF);
        return bytes;
    }
    if (type == REG_SZ || type == REG_EXPAND_SZ) return text + '\0';
    return text;
}

RegistryValue RegistryValue::FromBytes(DWORD type, const std::string& bytes) {
    if (type == REG_DWORD) {
        uint32_t number = 0;
        // Missing high bytes stay zero and bytes past the fourth are ignored, so 2a 01 gives
        // 0x012a = 298.
        for (size_t i = 0; i < 4 && i < bytes.size(); ++i)
            number |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[i])) << (8 * i);
        return DWord(number);
    }
    if (type == REG_SZ || type == REG_EXPAND_SZ) {
        std::string text = bytes;
        while (!text.empty() && text.back() == '\0') text.pop_back();
        return String(std::move(text), type);
    }
    // Any other type keeps its bytes in text, unchanged.
    return {type, bytes, 0};
}

std::string RegistryValue::ToText() const { return type == REG_DWORD ? std::to_string(number) : text; }

}  // namespace orvex::win32
