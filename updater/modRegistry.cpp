/*
 * Reads and deletes registry values, opening the named subkey of a root key on each call and
 * closing it before returning. GetRegString and RegValueExists share one private reader that opens
 * the key for reading and hands it to ReadValueText. Both therefore treat a key that does not open
 * and a value that does not fit the fixed buffer alike: as a missing value.
 */
#include "updater/modRegistry.h"

#include <array>

namespace orvex::updater::modRegistry {
namespace {

std::optional<std::string> ReadValue(win32::HKEY root, const std::string& subKey, const std::string& valueName) {
    win32::HKEY key = 0;
    if (win32::RegOpenKeyExA(root, subKey, 0, win32::KEY_READ, &key) != win32::ERROR_SUCCESS) return std::nullopt;
    std::optional<std::string> text = ReadValueText(key, valueName);
    // The key is closed whether or not the read succeeded, so no handle outlives a call.
    win32::RegCloseKey(key);
    return text;
}

}  // namespace

std::optional<std::string> ReadValueText(win32::HKEY key, const std::string& valueName) {
    std::array<uint8_t, ValueBufferSize> buffer{};
    win32::DWORD size = ValueBufferSize;
    win32::DWORD type = 0;
    if (win32::RegQueryValueExA(key, valueName, &type, buffer.data(), &size) != win32::ERROR_SUCCESS)
        return std::nullopt;
    if (size == 0) return std::string();
    // A value "abc" stored with its NUL is reported as 4 bytes, which gives the three characters.
    return std::string(reinterpret_cast<const char*>(buffer.data()), size - 1);
}

std::string GetRegString(win32::HKEY root, const std::string& subKey, const std::string& valueName,
                         const std::string& defaultValue) {
    return ReadValue(root, subKey, valueName).value_or(defaultValue);
}

bool RegValueExists(win32::HKEY root, const std::string& subKey, const std::string& valueName) {
    return ReadValue(root, subKey, valueName).has_value();
}

void DeleteRegValue(win32::HKEY root, const std::string& subKey, const std::string& valueName) {
    win32::HKEY key = 0;
    if (win32::RegOpenKeyExA(root, subKey, 0, win32::KEY_ALL_ACCESS, &key) != win32::ERROR_SUCCESS) return;
    // The result of the delete is dropped, and the key is closed either way.
    win32::RegDeleteValueA(key, valueName);
    win32::RegCloseKey(key);
}

}  // namespace orvex::updater::modRegistry
