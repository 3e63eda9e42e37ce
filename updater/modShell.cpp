/*
 * Launches files through the shell. Both ShellTo forms end in ShellExecuteFile, the form-owned one
 * by passing the form's window handle. ShellExecuteFile passes its arguments unchanged to
 * ShellExecuteA.
 */
#include "updater/modShell.h"

#include "platform/win32/Paths.h"

namespace orvex::updater::modShell {

void ShellTo(const std::string& file, const std::string& parameters, const std::string& workingFolder,
             int32_t /*showCommand*/, win32::HWND owner) {
    // The current directory is read at the time of this call.
    const std::string folder = workingFolder.empty() ? win32::Paths::CurrentDirectory() : workingFolder;
    // The shell's result code is dropped here.
    ShellExecuteFile(owner, "open", file, parameters, folder, win32::SW_SHOW);
}

void ShellTo(const std::string& file, const std::string& parameters, const std::string& workingFolder,
             int32_t showCommand, const forms::Form& owner) {
    ShellTo(file, parameters, workingFolder, showCommand, static_cast<win32::HWND>(owner.hWnd()));
}

int32_t ShellExecuteFile(win32::HWND owner, const std::string& verb, const std::string& file,
                         const std::string& parameters, const std::string& workingFolder, int32_t showCommand) {
    return win32::ShellExecuteA(owner, verb, file, parameters, workingFolder, showCommand);
}

}  // namespace orvex::updater::modShell
