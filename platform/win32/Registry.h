#pragma once
#include "platform/win32/RegistryHive.h"
#include "platform/win32/RegistryValue.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace orvex::win32 {

// The two hives of a machine: HKEY_LOCAL_MACHINE in $ORVEX_ROOT/registry/machine.reg, shared by the
// accounts of the machine, and HKEY_CURRENT_USER in $XDG_CONFIG_HOME/orvex/user.reg.
enum class RegistryRoot { LocalMachine, CurrentUser };

// Registry reads and changes by key path. Every change re-reads the hive file, applies itself and
// writes the whole hive to a temporary file that then replaces the hive, all under an exclusive lock
// on "<hive>.lock": two programs changing one hive at once never lose each other's changes, and a
// reader always sees a complete file. Errors: 70 when the hive cannot be written, 75 (naming the
// line) when the hive file is badly formed; nothing is then written.
namespace Registry {

std::filesystem::path HiveFile(RegistryRoot root);
// "HKLM", "HKEY_LOCAL_MACHINE", "HKCU", "HKEY_CURRENT_USER" (any letter case).
std::optional<RegistryRoot> RootByName(const std::string& name);

RegistryHive Read(RegistryRoot root);
// Runs `change` on the current hive under the lock and writes the result when it returns true.
bool Change(RegistryRoot root, const std::function<bool(RegistryHive&)>& change);
// True when the account can change the hive (write its file and folder, or create them).
bool CanWrite(RegistryRoot root);

bool KeyExists(RegistryRoot root, const std::string& key);
std::optional<RegistryValue> GetValue(RegistryRoot root, const std::string& key, const std::string& name);
// Sets a value, creating the key (and the keys above it) as needed.
void SetValue(RegistryRoot root, const std::string& key, const std::string& name, const RegistryValue& value);
void CreateKey(RegistryRoot root, const std::string& key);
// False when the value or key did not exist.
bool DeleteValue(RegistryRoot root, const std::string& key, const std::string& name);
bool DeleteKey(RegistryRoot root, const std::string& key);
RegistryHive::Values EnumerateValues(RegistryRoot root, const std::string& key);
std::vector<std::string> EnumerateSubKeys(RegistryRoot root, const std::string& key);

}  // namespace Registry
}  // namespace orvex::win32
