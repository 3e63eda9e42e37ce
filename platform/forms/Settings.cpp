#include "platform/forms/Settings.h"

#include "platform/runtime/Error.h"
#include "platform/win32/Registry.h"

namespace orvex::forms {
namespace {

using win32::RegistryRoot;

const std::string SettingsRoot = "Software\\VB and VBA Program Settings";

std::string KeyPath(const std::string& appName, const std::string& section = {}) {
    std::string path = SettingsRoot + "\\" + appName;
    if (!section.empty()) path += "\\" + section;
    return path;
}

void RequireName(const std::string& name) {
    if (name.empty()) runtime::Raise(runtime::err::InvalidProcedureCall);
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
    if (!key.empty() && !section.empty()) {
        deleted = win32::Registry::DeleteValue(RegistryRoot::CurrentUser, KeyPath(appName, section), key);
    } else if (key.empty()) {
        deleted = win32::Registry::DeleteKey(RegistryRoot::CurrentUser, KeyPath(appName, section));
    }
    if (!deleted) runtime::Raise(runtime::err::InvalidProcedureCall);
}

runtime::Variant GetAllSettings(const std::string& appName, const std::string& section) {
    win32::RegistryHive::Values values =
        win32::Registry::EnumerateValues(RegistryRoot::CurrentUser, KeyPath(appName, section));
    if (values.empty()) return {};
    const auto count = static_cast<int32_t>(values.size());
    runtime::VariantArray settings(0, count - 1, 0, 1);
    for (int32_t index = 0; index < count; ++index) {
        settings(index, 0) = values[static_cast<size_t>(index)].first;
        settings(index, 1) = values[static_cast<size_t>(index)].second.ToText();
    }
    return runtime::Variant(std::move(settings));
}

}  // namespace orvex::forms
