/*
 * Implements per-user settings kept in the registry. Each call builds a key path from the fixed
 * root, the application and an optional section, then reads, writes, deletes or enumerates values
 * in the current user's hive through win32::Registry. Saving and deleting require non-empty names
 * where the path needs them. Reads accept any names and fall back to a default or to Empty.
 * SettingNumber checks text against a strict numeric pattern before handing it to the runtime's
 * conversion.
 */
#include "platform/forms/Settings.h"

#include "platform/runtime/Conversions.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Strings.h"
#include "platform/win32/Registry.h"

namespace orvex::forms {
namespace {

using win32::RegistryRoot;

const std::string SettingsRoot = "Software\\VB and VBA Program Settings";

// With an empty section the path stops at the application key. DeleteSetting uses this to remove a
// whole application, and GetAllSettings reads the values stored directly there.
std::string KeyPath(const std::string& appName, const std::string& section = {}) {
    std::string path = SettingsRoot + "\\" + appName;
    if (!section.empty()) path += "\\" + section;
    return path;
}

void RequireName(const std::string& name) {
    if (name.empty()) runtime::Raise(runtime::err::InvalidProcedureCall);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsHexDigit(char c) { return IsDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }

// "&H" and hexadecimal digits, or an optional sign and decimal digits with at most one point.
bool IsSettingNumber(std::string_view text) {
    // The hex branch needs at least one digit after the prefix. "&H" alone has size 2, falls to
    // the decimal check and is rejected at the '&'.
    if (text.size() > 2 && text[0] == '&' && (text[1] == 'H' || text[1] == 'h')) {
        for (char c : text.substr(2)) {
            if (!IsHexDigit(c)) return false;
        }
        return true;
    }
    // Example: "-12.5" skips the sign, sees digits and one point, and passes. "1.2.3" fails at the
    // second point. "." and "-" finish the loop with no digit and so return false.
    size_t i = text.starts_with('+') || text.starts_with('-') ? 1 : 0;
    bool digits = false, point = false;
    for (; i < text.size(); ++i) {
        if (IsDigit(text[i])) {
            digits = true;
        } else if (text[i] == '.' && !point) {
            point = true;
        } else {
            return false;
        }
    }
    return digits;
}

}  // namespace

std::string GetSetting(const std::string& appName, const std::string& section, const std::string& key,
                       const std::string& defaultValue) {
    std::optional<win32::RegistryValue> value =
        win32::Registry::GetValue(RegistryRoot::CurrentUser, KeyPath(appName, section), key);
    return value ? value->ToText() : defaultValue;
}

void SaveSetting(const std::string& appName, const std::string& section, const std::string& key,
                 const std::string& setting) {
    RequireName(appName);
    RequireName(section);
    RequireName(key);
    win32::Registry::SetValue(RegistryRoot::CurrentUser, KeyPath(appName, section), key,
                              win32::RegistryValue::String(setting));
}

void DeleteSetting(const std::string& appName, const std::string& section, const std::string& key) {
    RequireName(appName);
    bool deleted = false;
    // A key needs a section. A non-empty key with an empty section matches neither branch, leaves
    // deleted false and fails with 5.
    if (!key.empty() && !section.empty()) {
        deleted = win32::Registry::DeleteValue(RegistryRoot::CurrentUser, KeyPath(appName, section), key);
    } else if (key.empty()) {
        // An empty key deletes the section's key. With an empty section too, KeyPath stops at the
        // application, so the whole application key goes.
        deleted = win32::Registry::DeleteKey(RegistryRoot::CurrentUser, KeyPath(appName, section));
    }
    if (!deleted) runtime::Raise(runtime::err::InvalidProcedureCall);
}

runtime::Variant GetAllSettings(const std::string& appName, const std::string& section) {
    win32::RegistryHive::Values values =
        win32::Registry::EnumerateValues(RegistryRoot::CurrentUser, KeyPath(appName, section));
    // No values give an Empty Variant rather than a zero-length array.
    if (values.empty()) return {};
    const auto count = static_cast<int32_t>(values.size());
    // Rows 0 to count - 1 and columns 0 to 1: column 0 holds the value name and column 1 its text,
    // so two values give a 2 x 2 array.
    runtime::VariantArray settings(0, count - 1, 0, 1);
    for (int32_t index = 0; index < count; ++index) {
        settings(index, 0) = values[static_cast<size_t>(index)].first;
        settings(index, 1) = values[static_cast<size_t>(index)].second.ToText();
    }
    return runtime::Variant(std::move(settings));
}

int32_t SettingNumber(std::string_view text) {
    // Blanks are trimmed before the pattern check, so " 42 " is accepted.
    const std::string_view trimmed = runtime::TrimBlanks(text);
    if (!IsSettingNumber(trimmed)) runtime::Raise(runtime::err::TypeMismatch);
    // Text of this form means the same to the runtime's general conversion, which rounds and bounds it.
    return runtime::CLng(runtime::NumericText(trimmed));
}

}  // namespace orvex::forms
