#pragma once
#include "platform/win32/RegistryApi.h"

#include <optional>
#include <string>

namespace orvex::updater::modRegistry {

// Size of the buffer every registry value is read into; longer data counts as unreadable.
inline constexpr win32::DWORD ValueBufferSize = 255;

// The data of a value of an opened key read into ValueBufferSize bytes, without its terminating NUL
// (the reported byte count less one; empty data gives the empty text), whatever the value's type.
// Nothing when the value is missing or does not fit.
std::optional<std::string> ReadValueText(win32::HKEY key, const std::string& valueName);

// The value's text, or `defaultValue` when the key does not open for reading or the value cannot be
// read.
std::string GetRegString(win32::HKEY root, const std::string& subKey, const std::string& valueName,
                         const std::string& defaultValue = {});
// True when the key opens for reading and the value can be read into ValueBufferSize bytes.
bool RegValueExists(win32::HKEY root, const std::string& subKey, const std::string& valueName);
// Deletes the value through a key opened with full access; failures are not reported.
void DeleteRegValue(win32::HKEY root, const std::string& subKey, const std::string& valueName);

}  // namespace orvex::updater::modRegistry
