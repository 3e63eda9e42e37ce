/*
 * Maps the two roots to hive files and gives read and change access to them by key path. Each read
 * loads the whole hive file anew. Every setter here is a thin wrapper over Change, which takes the
 * lock, loads the hive, applies a callback and replaces the file. CanWrite lets callers refuse a
 * write before trying it.
 */
#include "platform/win32/Registry.h"

#include "platform/runtime/Error.h"
#include "platform/win32/FileLock.h"
#include "platform/win32/FileReplacement.h"
#include "platform/win32/Paths.h"

#include <cstdlib>
#include <unistd.h>

namespace orvex::win32::Registry {

namespace fs = std::filesystem;

fs::path HiveFile(RegistryRoot root) {
    // The machine hive lives under MachineRoot. The user hive uses XDG_CONFIG_HOME, else
    // HOME/.config, else /.config when HOME is unset.
    if (root == RegistryRoot::LocalMachine) return Paths::MachineRoot() / "registry" / "machine.reg";
    fs::path config;
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg) config = xdg;
    else config = fs::path(std::getenv("HOME") ? std::getenv("HOME") : "/") / ".config";
    return config / "orvex" / "user.reg";
}

std::optional<RegistryRoot> RootByName(const std::string& name) {
    std::string upper = name;
    // Case-folded through unsigned char, so "hkcu" and "Hkey_Current_User" both match.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (upper == "HKLM" || upper == "HKEY_LOCAL_MACHINE") return RegistryRoot::LocalMachine;
    if (upper == "HKCU" || upper == "HKEY_CURRENT_USER") return RegistryRoot::CurrentUser;
    return std::nullopt;
}

RegistryHive Read(RegistryRoot root) { return RegistryHive::Load(HiveFile(root)); }

bool Change(RegistryRoot root, const std::function<bool(RegistryHive&)>& change) {
    fs::path file = HiveFile(root);
    fs::path lockFile = file;
    lockFile += ".lock";
    FileLock lock(lockFile);  // makes the hive's folder, and refuses one another account could have prepared
    if (!lock.Held()) lock.RaiseError();
    // A writer killed before its rename left its temporary file; under the lock none is in use.
    FileReplacement::RemoveStrays(file);
    // Loading after taking the lock makes the change apply to the latest file rather than an
    // earlier read. A badly formed file raises here, before anything is written.
    RegistryHive hive = RegistryHive::Load(file);
    // A callback that returns false leaves the file untouched. Either way, the lock object lives
    // until Change returns.
    if (!change(hive)) return false;
    // The user's hive may hold what only the user may read (a connection's settings): it is the user's alone.
    const std::optional<mode_t> mode = root == RegistryRoot::CurrentUser ? std::optional<mode_t>(0600) : std::nullopt;
    FileReplacement::Replace(file, hive.ToText(), mode);
    return true;
}

bool CanWrite(RegistryRoot root) {
    fs::path file = HiveFile(root);
    // An existing file that cannot be written rules the hive out at once.
    if (::access(file.c_str(), F_OK) == 0 && ::access(file.c_str(), W_OK) != 0) return false;
    // The nearest folder that exists must let us create the hive's folder or replace its file.
    fs::path folder = file.parent_path();
    std::error_code ignored;
    while (!folder.empty() && !fs::exists(folder, ignored) && folder != folder.parent_path()) folder = folder.parent_path();
    return ::access(folder.c_str(), W_OK | X_OK) == 0;
}

// Each of these reads the file anew, so two calls in a row can see different states if another
// program changes the hive in between.
bool KeyExists(RegistryRoot root, const std::string& key) { return Read(root).KeyExists(key); }

std::optional<RegistryValue> GetValue(RegistryRoot root, const std::string& key, const std::string& name) {
    return Read(root).GetValue(key, name);
}

void SetValue(RegistryRoot root, const std::string& key, const std::string& name, const RegistryValue& value) {
    // SetValue and CreateKey discard the result of Change. This callback always returns true, so
    // SetValue always writes.
    Change(root, [&](RegistryHive& hive) {
        hive.SetValue(key, name, value);
        return true;
    });
}

void CreateKey(RegistryRoot root, const std::string& key) {
    Change(root, [&](RegistryHive& hive) { return hive.CreateKey(key); });
}

bool DeleteValue(RegistryRoot root, const std::string& key, const std::string& name) {
    return Change(root, [&](RegistryHive& hive) { return hive.DeleteValue(key, name); });
}

bool DeleteKey(RegistryRoot root, const std::string& key) {
    return Change(root, [&](RegistryHive& hive) { return hive.DeleteKey(key); });
}

RegistryHive::Values EnumerateValues(RegistryRoot root, const std::string& key) {
    return Read(root).EnumerateValues(key);
}

std::vector<std::string> EnumerateSubKeys(RegistryRoot root, const std::string& key) {
    return Read(root).SubKeys(key);
}

}  // namespace orvex::win32::Registry
