#pragma once
#include <iosfwd>
#include <string>
#include <vector>

namespace orvex::win32 {

// The command line of the registry tool orvexreg, in the manner of reg.exe:
//   orvexreg query  KEY [/v NAME | /ve]
//   orvexreg add    KEY [/v NAME | /ve] [/t REG_SZ|REG_EXPAND_SZ|REG_DWORD] [/d DATA] [/f]
//   orvexreg delete KEY [/v NAME | /ve | /va] [/f]
// KEY starts with HKLM, HKCU, HKEY_LOCAL_MACHINE or HKEY_CURRENT_USER. Without /f an overwrite or a
// delete asks for Yes or No on `in`. Exit codes: 0 done, 1 failed (missing key or value, access
// denied, a badly formed hive, an answer of No), 2 bad arguments.
int RunRegCommand(const std::vector<std::string>& arguments, std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace orvex::win32
