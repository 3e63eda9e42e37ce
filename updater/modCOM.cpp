/*
 * Asks the helper process whether a file is a library exporting "DllRegisterServer".
 */
#include "updater/modCOM.h"

#include "updater/modServerHelper.h"

namespace orvex::updater::modCOM {

bool IsCOMServer(const std::string& file) { return modServerHelper::ExportsRegisterServer(file); }

}  // namespace orvex::updater::modCOM
