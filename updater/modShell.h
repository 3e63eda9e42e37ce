#pragma once
#include "platform/forms/Form.h"
#include "platform/win32/Shell.h"
#include "platform/win32/Win32Types.h"

#include <string>

namespace orvex::updater::modShell {

// Starts or opens `file` through the shell with the verb "open", always shown normally (SW_SHOW; the
// given show command is accepted and not used). An empty working folder is the program's current
// folder. The outcome is not reported.
void ShellTo(const std::string& file, const std::string& parameters = {}, const std::string& workingFolder = {},
             int32_t showCommand = win32::SW_SHOW, win32::HWND owner = 0);
// The same with a window as owner: its handle is used.
void ShellTo(const std::string& file, const std::string& parameters, const std::string& workingFolder,
             int32_t showCommand, const forms::Form& owner);

// One shell start with exactly these arguments; the shell's result code (above 32 on success).
int32_t ShellExecuteFile(win32::HWND owner, const std::string& verb, const std::string& file,
                         const std::string& parameters, const std::string& workingFolder, int32_t showCommand);

}  // namespace orvex::updater::modShell
