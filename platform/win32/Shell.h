#pragma once
#include "platform/win32/Win32Types.h"

#include <string>

namespace orvex::win32 {

inline constexpr int32_t SW_HIDE = 0;
inline constexpr int32_t SW_SHOWNORMAL = 1;
inline constexpr int32_t SW_SHOW = 5;

inline constexpr int32_t SE_ERR_FNF = 2;
inline constexpr int32_t SE_ERR_PNF = 3;
inline constexpr int32_t SE_ERR_ACCESSDENIED = 5;
inline constexpr int32_t SE_ERR_NOASSOC = 31;

// Starts a program or opens a document through the shell. Only the verb "open" (or no verb) is
// known. An executable file starts as a detached process: a session of its own, standard input from
// /dev/null, the given working folder (the current one when empty), the parameters split as a
// command line (blanks separate, double quotes group). Another file, or a folder, goes to xdg-open
// when it is on the PATH. The result is above 32 on success; otherwise 2 (file not found), 3 (path
// not found, also for a missing working folder), 5 (access denied), 11 (not a program of this
// machine) or 31 (no program for this verb or file). The show command and owner are accepted and
// not used: nothing is drawn.
int32_t ShellExecuteA(HWND owner, const std::string& verb, const std::string& file, const std::string& parameters,
                      const std::string& directory, int32_t showCommand);

}  // namespace orvex::win32
