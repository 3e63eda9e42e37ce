#include "updater/modRegSvr32.h"

#include "platform/win32/FileSystem.h"
#include "updater/modServerHelper.h"

namespace orvex::updater::modRegSvr32 {

bool CallServerEntry(const std::string& file, bool unregister) {
    if (win32::FileSystem::Dir(file).empty()) return false;
    // The entry point's own result is not looked at: a server that reports a failed registration
    // still ran to its end.
    return modServerHelper::RunEntryPoint(file, unregister ? "DllUnregisterServer" : "DllRegisterServer",
                                          EntryPointWait);
}

bool RegisterServer(const std::string& file) { return CallServerEntry(file, false); }

bool UnregisterServer(const std::string& file) { return CallServerEntry(file, true); }

}  // namespace orvex::updater::modRegSvr32
