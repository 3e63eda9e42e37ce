#pragma once
#include <string>

namespace orvex::updater::modCOM {

// True when the file loads as a library and exports "DllRegisterServer"; the library is released
// again either way. Loading runs the library's own start-up code.
bool IsCOMServer(const std::string& file);

}  // namespace orvex::updater::modCOM
