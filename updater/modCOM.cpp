#include "updater/modCOM.h"

#include "platform/win32/Library.h"

namespace orvex::updater::modCOM {

bool IsCOMServer(const std::string& file) {
    const win32::HMODULE library = win32::LoadLibraryA(file);
    if (library == nullptr) return false;
    const bool exported = win32::GetProcAddress(library, "DllRegisterServer") != nullptr;
    win32::FreeLibrary(library);
    return exported;
}

}  // namespace orvex::updater::modCOM
