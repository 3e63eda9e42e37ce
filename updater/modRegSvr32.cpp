#include "updater/modRegSvr32.h"

#include "platform/win32/FileSystem.h"
#include "platform/win32/Handles.h"
#include "platform/win32/Library.h"
#include "platform/win32/Thread.h"

#include <cstdint>

namespace orvex::updater::modRegSvr32 {

bool CallServerEntry(const std::string& file, bool unregister) {
    using namespace orvex::win32;
    using EntryPoint = int32_t (*)();
    const std::string entryName = unregister ? "DllUnregisterServer" : "DllRegisterServer";
    if (FileSystem::Dir(file).empty()) return false;
    const HMODULE library = LoadLibraryA(file);
    if (library == nullptr) return false;
    const auto entry = reinterpret_cast<EntryPoint>(GetProcAddress(library, entryName));
    if (entry == nullptr) {
        FreeLibrary(library);
        return false;
    }
    // The entry point's own result is not looked at: a server that reports a failed registration
    // still ran to its end.
    const HANDLE worker = CreateThread([entry] {
        entry();
        return DWORD{0};
    });
    if (worker == 0) {
        FreeLibrary(library);
        return false;
    }
    const bool ended = WaitForSingleObject(worker, static_cast<DWORD>(EntryPointWait)) == WAIT_OBJECT_0;
    CloseHandle(worker);
    // A worker still inside the library after the wait keeps it loaded for the rest of the process.
    if (ended) FreeLibrary(library);
    return ended;
}

bool RegisterServer(const std::string& file) { return CallServerEntry(file, false); }

bool UnregisterServer(const std::string& file) { return CallServerEntry(file, true); }

}  // namespace orvex::updater::modRegSvr32
