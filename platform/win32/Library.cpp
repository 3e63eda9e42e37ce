/*
 * Maps Windows library calls onto the dynamic loader, with one built-in module answered from a
 * fixed table of routines instead of a file. LoadLibraryA turns the name into a path, refuses
 * anything but a regular file, calls dlopen and counts one reference per load in a mutex-guarded
 * map keyed by the dlopen handle. GetProcAddress and FreeLibrary accept only the built-in module
 * or handles in that map, and GetModuleHandleA searches the map by file name without adding a
 * reference.
 */
#include "platform/win32/Library.h"

#include "platform/runtime/Error.h"
#include "platform/win32/LastError.h"
#include "platform/win32/NtDll.h"
#include "platform/win32/Paths.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <filesystem>
#include <map>
#include <mutex>
#include <strings.h>

namespace orvex::win32 {
namespace {

namespace fs = std::filesystem;

struct BuiltinModule {
    const char* name;
    std::map<std::string, FARPROC> routines;
};

// Built on first use; the address of this static object is the built-in module's HMODULE, which
// every call checks for before it looks in the map.
BuiltinModule& NtDllModule() {
    static BuiltinModule module{"ntdll.dll",
                                {{"NtQuerySemaphore", reinterpret_cast<FARPROC>(&NtQuerySemaphore)},
                                 {"NtQueryObject", reinterpret_cast<FARPROC>(&NtQueryObject)}}};
    return module;
}

// References are counted per dlopen handle; fileName keeps only the last path component, which is
// what GetModuleHandleA matches.
struct Loaded {
    int references = 0;
    std::string fileName;
};

std::mutex modulesMutex;
std::map<HMODULE, Loaded> loaded;

bool SameName(const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) == 0; }

bool IsBareName(const std::string& name) { return name.find_first_of("\\/:") == std::string::npos; }

}  // namespace

HMODULE LoadLibraryA(const std::string& fileName) {
    if (SameName(fileName, NtDllModule().name)) return &NtDllModule();
    fs::path path;
    try {
        if (IsBareName(fileName)) {
            // A bare name found in the current directory becomes absolute; otherwise it stays
            // bare, so dlopen searches the system's library paths.
            path = fs::exists(fileName) ? fs::absolute(fileName) : fs::path(fileName);
        } else {
            path = Paths::ToLinux(fileName);
        }
    } catch (const runtime::Error&) {
        SetLastError(ERROR_INVALID_NAME);
        return nullptr;
    }
    // A pipe, a device or a folder is no library; reading one could wait for ever or never end.
    struct stat info {};
    // A failed stat is let through: dlopen then fails and the error is chosen below.
    if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
        SetLastError(ERROR_BAD_EXE_FORMAT);
        return nullptr;
    }
    HMODULE module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        std::error_code ignored;
        // A bare name was searched for by dlopen, so its absence here proves nothing and it counts
        // as not found.
        bool present = path.is_absolute() ? fs::exists(path, ignored) : false;
        SetLastError(present ? ERROR_BAD_EXE_FORMAT : ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    std::lock_guard lock(modulesMutex);
    // dlopen gives the same handle for a library already open, so loading it again adds to the
    // same entry.
    auto& entry = loaded[module];
    ++entry.references;
    entry.fileName = path.filename().string();
    return module;
}

FARPROC GetProcAddress(HMODULE module, const std::string& procedureName) {
    if (module == &NtDllModule()) {
        auto found = NtDllModule().routines.find(procedureName);
        if (found != NtDllModule().routines.end()) return found->second;
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    {
        std::lock_guard lock(modulesMutex);
        // The lock covers only the membership check; dlsym runs after it is released.
        if (!loaded.count(module)) {
            SetLastError(ERROR_INVALID_HANDLE);
            return nullptr;
        }
    }
    void* address = ::dlsym(module, procedureName.c_str());
    if (!address) {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    return reinterpret_cast<FARPROC>(address);
}

BOOL FreeLibrary(HMODULE module) {
    if (module == &NtDllModule()) return TRUE;
    {
        std::lock_guard lock(modulesMutex);
        auto found = loaded.find(module);
        if (found == loaded.end()) {
            SetLastError(ERROR_INVALID_HANDLE);
            return FALSE;
        }
        // The entry leaves the map at zero references, while dlclose runs once per successful
        // call, matching the dlopen of each load.
        if (--found->second.references == 0) loaded.erase(found);
    }
    ::dlclose(module);
    return TRUE;
}

HMODULE GetModuleHandleA(const std::string& moduleName) {
    if (SameName(moduleName, NtDllModule().name)) return &NtDllModule();
    // Only the part after the last separator is compared, e.g. "C:\libs\foo.so" looks for
    // "foo.so".
    std::string wanted = moduleName.substr(moduleName.find_last_of("\\/") == std::string::npos ? 0 : moduleName.find_last_of("\\/") + 1);
    std::lock_guard lock(modulesMutex);
    for (const auto& [module, entry] : loaded)
        if (SameName(entry.fileName, wanted)) return module;
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
}

}  // namespace orvex::win32
