#pragma once
#include "platform/win32/Win32Types.h"

#include <string>

namespace orvex::win32 {

inline constexpr DWORD REG_NONE = 0;
inline constexpr DWORD REG_SZ = 1;
inline constexpr DWORD REG_EXPAND_SZ = 2;
inline constexpr DWORD REG_BINARY = 3;
inline constexpr DWORD REG_DWORD = 4;

// One registry value: its type and its data. Texts (REG_SZ, REG_EXPAND_SZ) are held without the
// terminating NUL; a REG_DWORD holds its number; REG_BINARY its bytes.
struct RegistryValue {
    DWORD type = REG_SZ;
    std::string text;
    uint32_t number = 0;

    static RegistryValue String(std::string text, DWORD type = REG_SZ) { return {type, std::move(text), 0}; }
    static RegistryValue DWord(uint32_t number) { return {REG_DWORD, {}, number}; }
    static RegistryValue Binary(std::string bytes) { return {REG_BINARY, std::move(bytes), 0}; }

    // The data as a reader of the registry receives it: a text with its terminating NUL, a DWORD as
    // four bytes, least significant first.
    std::string Bytes() const;
    // The value from data as a writer hands it over; a text's trailing NULs are dropped.
    static RegistryValue FromBytes(DWORD type, const std::string& bytes);
    // The value as text: a text as it is, a DWORD in decimal, bytes as they are.
    std::string ToText() const;

    bool operator==(const RegistryValue&) const = default;
};

}  // namespace orvex::win32
