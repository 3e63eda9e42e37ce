/*
 * Implements the Win32 registry calls over the hives of Registry. Opening a key records its root,
 * normalised path and requested rights in a process-wide handle table guarded by a mutex. Each
 * later call resolves the handle, checks the right it needs, and then reads or changes the hive
 * through Registry. Guarded turns runtime errors and memory exhaustion into Win32 codes. A handle
 * stays in the table until RegCloseKey, even if its key is deleted in the meantime.
 */
#include "platform/win32/RegistryApi.h"

#include "platform/runtime/Error.h"
#include "platform/win32/Registry.h"

#include <cstring>
#include <map>
#include <mutex>

namespace orvex::win32 {
namespace {

// One open handle: the hive, the key path below its root (empty for the root) and the rights
// requested at open time.
struct OpenKey {
    RegistryRoot root;
    std::string path;
    DWORD access;
};

// Requesting any of these rights at open time needs a hive the account can write.
constexpr DWORD WriteRights = KEY_SET_VALUE | KEY_CREATE_SUB_KEY | KEY_CREATE_LINK | REGISTRY_DELETE | 0x000C0000;

// keysMutex guards openKeys and nextKey; Lookup, Open and RegCloseKey take it.
std::mutex keysMutex;
std::map<HKEY, OpenKey> openKeys;
// Handles start at 0x100 and step by 4 (0x100, 0x104, …). nextKey only grows, so a closed handle's
// number is not handed out again.
HKEY nextKey = 0x100;

// The root, path and rights of a handle; predefined roots carry every right.
std::optional<OpenKey> Lookup(HKEY key) {
    // The predefined roots are never stored in the table; they stand for the empty path with full
    // rights.
    if (key == HKEY_LOCAL_MACHINE) return OpenKey{RegistryRoot::LocalMachine, "", KEY_ALL_ACCESS};
    if (key == HKEY_CURRENT_USER) return OpenKey{RegistryRoot::CurrentUser, "", KEY_ALL_ACCESS};
    std::lock_guard lock(keysMutex);
    auto found = openKeys.find(key);
    if (found == openKeys.end()) return std::nullopt;
    // A copy is returned, so the caller keeps working after the lock is released, even if the
    // handle is closed meanwhile.
    return found->second;
}

// The result is in normal form: path "Software" with sub-key "Orvex\" gives "Software\Orvex", and
// an empty sub-key gives the parent's path again.
std::string Join(const std::string& path, const std::string& subKey) {
    std::string sub = RegistryHive::NormalKey(subKey);
    if (path.empty()) return sub;
    return sub.empty() ? path : path + '\\' + sub;
}

// Runs a registry step and turns its errors into Win32 codes.
template <typename Step>
LONG Guarded(Step step) {
    try {
        return step();
    } catch (const runtime::Error& error) {
        // A refused permission becomes ERROR_ACCESS_DENIED, a badly formed hive ERROR_BADDB, an
        // invalid call such as a key name with a line break ERROR_INVALID_PARAMETER, and any other
        // runtime error ERROR_INVALID_FUNCTION.
        switch (error.Number()) {
        case runtime::err::PermissionDenied: return ERROR_ACCESS_DENIED;
        case runtime::err::PathFileAccessError: return ERROR_BADDB;
        case runtime::err::InvalidProcedureCall: return ERROR_INVALID_PARAMETER;
        default: return ERROR_INVALID_FUNCTION;
        }
    } catch (const std::bad_alloc&) {
        return ERROR_NOT_ENOUGH_MEMORY;
    }
}

LONG Open(HKEY key, const std::string& subKey, DWORD desiredAccess, HKEY* result, bool create, DWORD* disposition) {
    if (!result) return ERROR_INVALID_PARAMETER;
    *result = 0;
    auto parent = Lookup(key);
    if (!parent) return ERROR_INVALID_HANDLE;
    return Guarded([&]() -> LONG {
        OpenKey opened{parent->root, Join(parent->path, subKey), desiredAccess};
        // Requesting write rights fails at once when the hive cannot be written, even if the key
        // exists and nothing would be written.
        if ((desiredAccess & WriteRights) && !Registry::CanWrite(opened.root)) return ERROR_ACCESS_DENIED;
        bool exists = Registry::KeyExists(opened.root, opened.path);
        if (!exists && !create) return ERROR_FILE_NOT_FOUND;
        if (!exists) {
            // Creating a key is a write even for a request with read rights only, so the account
            // is checked again here.
            if (!Registry::CanWrite(opened.root)) return ERROR_ACCESS_DENIED;
            Registry::CreateKey(opened.root, opened.path);
        }
        if (disposition) *disposition = exists ? 2 : 1;
        std::lock_guard lock(keysMutex);
        *result = nextKey;
        nextKey += 4;
        // The handle keeps the rights it requested, not those of its parent, and Resolve checks
        // later calls against them.
        openKeys[*result] = std::move(opened);
        return ERROR_SUCCESS;
    });
}

// The handle's key when it grants `right` and still exists.
LONG Resolve(HKEY key, DWORD right, OpenKey& opened) {
    auto found = Lookup(key);
    if (!found) return ERROR_INVALID_HANDLE;
    // Every bit of right must be granted, so a right of 0 passes any open handle. Whether the key
    // still exists is left to each caller's own read of the hive.
    if ((found->access & right) != right) return ERROR_ACCESS_DENIED;
    opened = *found;
    return ERROR_SUCCESS;
}

}  // namespace

LONG RegOpenKeyExA(HKEY key, const std::string& subKey, DWORD, DWORD desiredAccess, HKEY* result) {
    // The options argument is not used.
    return Open(key, subKey, desiredAccess, result, false, nullptr);
}

LONG RegCreateKeyExA(HKEY key, const std::string& subKey, DWORD desiredAccess, HKEY* result, DWORD* disposition) {
    return Open(key, subKey, desiredAccess, result, true, disposition);
}

LONG RegQueryValueExA(HKEY key, const std::string& valueName, DWORD* type, uint8_t* data, DWORD* dataSize) {
    OpenKey opened;
    if (LONG status = Resolve(key, KEY_QUERY_VALUE, opened)) return status;
    // A buffer without a size is refused, while a size without a buffer asks for the size alone.
    if (data && !dataSize) return ERROR_INVALID_PARAMETER;
    return Guarded([&]() -> LONG {
        RegistryHive hive = Registry::Read(opened.root);
        // A handle outlives its key, so a key deleted since the open reports ERROR_KEY_DELETED.
        if (!hive.KeyExists(opened.path)) return ERROR_KEY_DELETED;
        auto value = hive.GetValue(opened.path, valueName);
        if (!value) return ERROR_FILE_NOT_FOUND;
        std::string bytes = value->Bytes();
        if (type) *type = value->type;
        if (!dataSize) return ERROR_SUCCESS;
        DWORD room = *dataSize;
        *dataSize = static_cast<DWORD>(bytes.size());
        if (!data) return ERROR_SUCCESS;
        if (bytes.size() > room) return ERROR_MORE_DATA;
        std::memcpy(data, bytes.data(), bytes.size());
        return ERROR_SUCCESS;
    });
}

LONG RegSetValueExA(HKEY key, const std::string& valueName, DWORD type, const uint8_t* data, DWORD dataSize) {
    OpenKey opened;
    if (LONG status = Resolve(key, KEY_SET_VALUE, opened)) return status;
    if (!data && dataSize) return ERROR_INVALID_PARAMETER;
    // A DWORD must come as exactly 4 bytes; other types take any length.
    if (type == REG_DWORD && dataSize != 4) return ERROR_INVALID_PARAMETER;
    // A null buffer with size 0 gives empty data. The bytes are copied before the hive is touched.
    std::string bytes(reinterpret_cast<const char*>(data), data ? dataSize : 0);
    return Guarded([&]() -> LONG {
        bool found = Registry::Change(opened.root, [&](RegistryHive& hive) {
            // Returning false leaves the hive unwritten and becomes ERROR_KEY_DELETED below.
            if (!hive.KeyExists(opened.path)) return false;
            hive.SetValue(opened.path, valueName, RegistryValue::FromBytes(type, bytes));
            return true;
        });
        return found ? ERROR_SUCCESS : ERROR_KEY_DELETED;
    });
}

LONG RegDeleteValueA(HKEY key, const std::string& valueName) {
    OpenKey opened;
    if (LONG status = Resolve(key, KEY_SET_VALUE, opened)) return status;
    return Guarded([&]() -> LONG {
        // Registry::DeleteValue returns false for a missing key as well as a missing value, and
        // both become ERROR_FILE_NOT_FOUND.
        return Registry::DeleteValue(opened.root, opened.path, valueName) ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
    });
}

LONG RegDeleteKeyA(HKEY key, const std::string& subKey) {
    OpenKey opened;
    // No right is required, so any open handle may delete keys below itself.
    if (LONG status = Resolve(key, 0, opened)) return status;
    std::string path = Join(opened.path, subKey);
    // An empty path is the root itself, which is never deleted.
    if (path.empty()) return ERROR_ACCESS_DENIED;
    if (!Registry::CanWrite(opened.root)) return ERROR_ACCESS_DENIED;
    return Guarded([&]() -> LONG {
        LONG status = ERROR_SUCCESS;
        // status is set inside the change, and only when it stays ERROR_SUCCESS does the callback
        // return true and the hive get written. A key with sub-keys is therefore refused with
        // ERROR_ACCESS_DENIED and left in place.
        Registry::Change(opened.root, [&](RegistryHive& hive) {
            if (!hive.KeyExists(path)) status = ERROR_FILE_NOT_FOUND;
            else if (!hive.SubKeys(path).empty()) status = ERROR_ACCESS_DENIED;
            else hive.DeleteKey(path);
            return status == ERROR_SUCCESS;
        });
        return status;
    });
}

LONG RegEnumValueA(HKEY key, DWORD index, std::string* valueName, DWORD* type) {
    OpenKey opened;
    if (LONG status = Resolve(key, KEY_QUERY_VALUE, opened)) return status;
    return Guarded([&]() -> LONG {
        // Each call reads the hive anew, so the index follows insertion order and can shift if
        // another program adds or removes values between calls.
        auto values = Registry::EnumerateValues(opened.root, opened.path);
        if (index >= values.size()) return ERROR_NO_MORE_ITEMS;
        if (valueName) *valueName = values[index].first;
        if (type) *type = values[index].second.type;
        return ERROR_SUCCESS;
    });
}

LONG RegEnumKeyExA(HKEY key, DWORD index, std::string* name) {
    OpenKey opened;
    if (LONG status = Resolve(key, KEY_ENUMERATE_SUB_KEYS, opened)) return status;
    return Guarded([&]() -> LONG {
        // Names come in the order of their lower-cased paths, in the spelling the key was created
        // with.
        auto names = Registry::EnumerateSubKeys(opened.root, opened.path);
        if (index >= names.size()) return ERROR_NO_MORE_ITEMS;
        if (name) *name = names[index];
        return ERROR_SUCCESS;
    });
}

LONG RegCloseKey(HKEY key) {
    // Closing a predefined root always succeeds. Closing an unknown or already closed handle gives
    // ERROR_INVALID_HANDLE.
    if (key == HKEY_LOCAL_MACHINE || key == HKEY_CURRENT_USER) return ERROR_SUCCESS;
    std::lock_guard lock(keysMutex);
    return openKeys.erase(key) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

}  // namespace orvex::win32
