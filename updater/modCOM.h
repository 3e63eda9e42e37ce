#pragma once
#include <string>

namespace orvex::updater::modCOM {

// True when the file loads as a library and exports "DllRegisterServer". The file is loaded in a helper
// process (modServerHelper), so that nothing of it stays in this one. Loading runs the library's own
// start-up code.
bool IsCOMServer(const std::string& file);

}  // namespace orvex::updater::modCOM
