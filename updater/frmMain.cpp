#include "updater/frmMain.h"

#include "platform/forms/Application.h"
#include "platform/forms/Interaction.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Strings.h"
#include "platform/win32/FileSystem.h"
#include "platform/win32/Paths.h"
#include "platform/win32/RegistryApi.h"
#include "platform/win32/TextFileReader.h"
#include "platform/win32/TextFileWriter.h"
#include "updater/clsSemaphore.h"
#include "updater/modCOM.h"
#include "updater/modFileTrust.h"
#include "updater/modFolderFunctions.h"
#include "updater/modRegSvr32.h"
#include "updater/modRegistry.h"
#include "updater/modReplaceFile.h"
#include "updater/modScreenText.h"
#include "updater/modServerHelper.h"
#include "updater/modShell.h"

#include <filesystem>
#include <limits>

namespace orvex::updater {
namespace {

using runtime::Error;
namespace FileSystem = win32::FileSystem;

const std::string CrLf = "\r\n";
const std::string DebugModeKey = "SOFTWARE\\Tolvane, Ltd\\";
const std::string RunOnceKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\RunOnce";

runtime::StdFontPtr SansSerif(double size) {
    auto font = std::make_shared<runtime::StdFont>();
    font->Name("MS Sans Serif");
    font->Size(size);
    font->Bold(true);
    return font;
}

// "Error!" followed by the number, a line break and the runtime's description. A missing path is logged
// with the runtime's own words, as the log always had it: the lines before it name the files of the step.
std::string ErrorLine(const Error& error) {
    const std::string description =
        error.Number() == runtime::err::PathNotFound ? runtime::ErrorText(error.Number()) : error.Description();
    return "Error!" + std::to_string(error.Number()) + CrLf + description;
}

std::string WithoutBackslashes(const std::string& path) { return runtime::Replace(path, "\\", ""); }

// Adds text at the end of a status box and leaves the caret there, without copying what the box holds
// (a long update run adds tens of thousands of lines).
void AppendText(forms::TextBox& box, const std::string& text) {
    box.SelStart(std::numeric_limits<int32_t>::max());
    box.SelText(text);
}

// An empty line, or one of blanks only: it names nothing and is skipped.
bool IsBlank(const std::string& line) { return runtime::TrimBlanks(line).empty(); }

// The destination of a replacement line "source=destination[=...]", or nothing for another line.
std::optional<std::string> DestinationOf(const std::string& line) {
    if (line.starts_with("[") || IsBlank(line)) return std::nullopt;
    const std::vector<std::string> parts = runtime::Split(line, "=");
    if (parts.size() < 2) return std::nullopt;
    return parts[1];
}

}  // namespace

frmMain::frmMain()
    : Form("frmMain"),
      lblBigStatus(*this, "lblBigStatus"),
      lblHeader1(*this, "lblHeader1", "Current Status"),
      txtStatus(*this, "txtStatus"),
      Label1(*this, "Label1", "Now Waiting For:"),
      txtWaitingFor(*this, "txtWaitingFor"),
      tmrSemaphores(*this, "tmrSemaphores", 100, false),
      tmrUnload(*this, "tmrUnload", 1, false) {
    Caption("Update Warden");
    BorderStyle(forms::vbFixedToolWindow);
    ControlBox(true);
    MinButton(false);
    MaxButton(false);
    ShowInTaskbar(false);
    StartUpPosition(forms::vbStartUpScreen);
    ClientSize(12405, 765);

    lblBigStatus.Move(60, 60, 12255, 645);
    lblBigStatus.Alignment(forms::vbCenter);
    lblBigStatus.Font(SansSerif(24));
    lblHeader1.Move(0, 1260, 12315, 345);
    lblHeader1.Alignment(forms::vbCenter);
    lblHeader1.Font(SansSerif(12));
    for (forms::TextBox* box : {&txtStatus, &txtWaitingFor}) {
        box->MultiLine(true);
        box->ScrollBars(forms::vbBoth);
    }
    txtStatus.Move(0, 1680, 12375, 3495);
    Label1.Move(60, 5280, 12315, 345);
    Label1.Alignment(forms::vbCenter);
    Label1.Font(SansSerif(12));
    txtWaitingFor.Move(0, 5700, 12375, 1545);

    tmrSemaphores.OnTimer = [this] { tmrSemaphores_Timer(); };
    tmrUnload.OnTimer = [this] { tmrUnload_Timer(); };
}

void frmMain::Form_Load() {
    ShowForm_ = true;
    LogFolder_ = modFolderFunctions::GetMakerFolder() + "\\Temp\\";
    if (FileSystem::FileExists(LogFolder_ + "UpdateWardenLog.txt")) {
        try {
            FileSystem::Kill(LogFolder_ + "UpdateWardenLog.txt");
        } catch (const Error& error) {
            Log(ErrorLine(error));
        }
    }
    AppListPath_ = modFolderFunctions::GetMakerFolder() + "\\PossiblyRunningApps.ini";
    Log("Checking to see if we have an available list of apps...");
    if (!FileSystem::FileExists(AppListPath_) || RefuseUntrusted(AppListPath_)) {
        Log("No list of apps available; aborting!");
        tmrUnload.Enabled(true);
        return;
    }
    Log("Opening" + AppListPath_ + " to get list of (possibly) running apps...");
    AppList_ = LoadAppList();
    Log("Instantiating a dictionary object...");
    PreviouslyRunningApps_ = std::make_shared<runtime::Dictionary>();
    SetBigStatus("Close all QZT apps");
    Log("Checking for running apps...");
    Log("Checking DebugMode...");
    if (modRegistry::RegValueExists(win32::HKEY_LOCAL_MACHINE, DebugModeKey, "DebugMode")) {
        Log("DebugMode StringValue exists:  checking for this product...");
        const std::string debugMode = modRegistry::GetRegString(win32::HKEY_LOCAL_MACHINE, DebugModeKey, "DebugMode", "");
        if (runtime::UCase(debugMode).find("UPDATEWARDEN") != std::string::npos)
            Log("Should show form:  DEBUGMODE = TRUE");
    }
    tmrSemaphores.Enabled(true);
}

void frmMain::tmrSemaphores_Timer() {
    tmrSemaphores.Enabled(false);
    SetBigStatus("Close all QZT apps");
    if (!AllAppsDead()) {
        tmrSemaphores.Enabled(true);
        return;
    }
    Log("All apps dead!");
    SetBigStatus("Updating...");
    Refresh();
    forms::DoEvents();
    if (DoUpdates()) {
        SetBigStatus("Done.  You may close this window.");
        Log("Updates done!");
        if (modRegistry::RegValueExists(win32::HKEY_LOCAL_MACHINE, RunOnceKey, "QZTReboot"))
            modRegistry::DeleteRegValue(win32::HKEY_LOCAL_MACHINE, RunOnceKey, "QZTReboot");
        Log("Waiting a second...");
        forms::Pause(1000);
        Log("Starting up apps that were previously running...");
        SetBigStatus("Restarting applications...");
        forms::DoEvents();
        Refresh();
        forms::DoEvents();
        RestartApps();
        SetBigStatus("Done.  You may close this window.");
        Log("Normally, we'd unload this form now, but you might want to see what happened, so it stays.");
        return;
    }
    SetBigStatus("Updates not applied!");
    Log("Applying the requested updates failed.  Please check the above messages to pinpoint the problem.  "
        "Will retry once.");
    if (!DoUpdates()) Log("Retry failed!  Done.");
}

void frmMain::tmrUnload_Timer() {
    modScreenText::HideScreenText();
    tmrUnload.Enabled(false);
    Log("Unload timer enabled");
    if (ShowForm_) {
        const auto text = [](bool value) { return std::string(value ? "True" : "False"); };
        Log("NOT unloading:  ShowForm:  " + text(ShowForm_) + "     Nothingtodo:  " + text(Nothingtodo_));
    }
}

void frmMain::Form_QueryUnload(int16_t& Cancel, int16_t /*UnloadMode*/) {
    const bool allDead = AllAppsDead();
    if (lblBigStatus.Caption().find("Done") != std::string::npos || allDead) return;
    Cancel = -1;
    forms::MsgBox("You must close all other QZT apps before closing this program, or updates may not be completely "
                  "applied.",
                  forms::vbOKOnly, ProgramName);
}

void frmMain::Form_Unload(int16_t& /*Cancel*/) { PreviouslyRunningApps_.reset(); }

std::vector<std::string> frmMain::PreviouslyRunningApps() const {
    return PreviouslyRunningApps_ ? PreviouslyRunningApps_->Keys() : std::vector<std::string>{};
}

void frmMain::SetBigStatus(const std::string& BigStatus) {
    if (BigStatus.empty() || BigStatus == LastBigStatus_) return;
    LastBigStatus_ = BigStatus;
    lblBigStatus.Caption(BigStatus);
    if (auto* application = forms::Application::CurrentOrNull()) application->Person().ShowStatus(BigStatus);
}

void frmMain::AddStatus(const std::string& StatusText, const std::string& WaitingText, bool NoLineBreak) {
    const std::string separator = NoLineBreak ? "" : CrLf;
    if (!StatusText.empty()) {
        AppendText(txtStatus, separator + StatusText);
        WriteLog(StatusText);
    }
    if (!WaitingText.empty()) {
        std::string waiting = separator + WaitingText;
        if (WaitingText != ".") {
            WriteLog(WaitingText);
        } else if (++WaitingDotCount_ > 100) {
            WaitingDotCount_ = 0;
            waiting += CrLf;
        }
        AppendText(txtWaitingFor, waiting);
    }
    forms::DoEvents();
}

void frmMain::WriteLog(const std::string& LogText) {
    // A log that cannot be written must not stop the update: the failure shows in the status box
    // (never in the log itself), and the next line tries the log again. Running as root, the program
    // writes no log into a folder that another account could fill with links to other files.
    try {
        if (const std::optional<uid_t> owner = modFileTrust::RequiredOwner()) {
            const std::string reason = modFileTrust::UntrustedFolderReason(win32::Paths::ToLinux(LogFolder_), *owner);
            if (!reason.empty()) throw Error(runtime::err::PermissionDenied, reason);
        }
        if (!FileSystem::FolderExists(LogFolder_)) {
            std::error_code ignored;  // a folder that cannot be made fails the write below
            std::filesystem::create_directories(win32::Paths::ToLinux(LogFolder_), ignored);
        }
        win32::TextFileWriter::AppendLine(LogFolder_ + "UpdateWardenLog.txt", LogText);
    } catch (const Error& error) {
        AppendText(txtStatus, CrLf + ErrorLine(error));
    }
}

bool frmMain::RefuseUntrusted(const std::string& path, bool destination) {
    const std::optional<uid_t> owner = modFileTrust::RequiredOwner();
    if (!owner) return false;
    std::filesystem::path file;
    try {
        file = win32::Paths::ToLinux(path);
    } catch (const Error&) {  // no path at all (52): the step that uses it reports that
        return false;
    }
    const std::string reason = destination ? modFileTrust::UntrustedDestinationReason(file, *owner)
                                           : modFileTrust::UntrustedReason(file, *owner);
    if (reason.empty()) return false;
    Log("Refusing " + path + " as root:  " + reason + ".");
    return true;
}

std::optional<std::vector<std::string>> frmMain::LoadAppList() {
    if (!FileSystem::FileExists(AppListPath_)) return std::nullopt;
    std::vector<std::string> apps;
    try {
        win32::TextFileReader file(AppListPath_);
        while (!file.AtEnd()) {
            const std::string line = file.LineInput();
            if (line == "[Apps]") continue;
            const std::vector<std::string> parts = runtime::Split(line, "=");
            if (parts.empty()) {
                LogBlankLine();
                continue;
            }
            apps.push_back(parts[0]);
            Log("Adding:  " + parts[0]);
        }
    } catch (const Error& error) {
        Log(ErrorLine(error));
    }
    return apps;
}

bool frmMain::AllAppsDead() {
    bool result = true;
    const std::vector<std::string> apps = AppList_.value_or(std::vector<std::string>{});
    for (const std::string& App : apps) {
        if (App != LastPolledApp_) {
            LastPolledApp_ = App;
            Log("Checking for a Semaphore for:  " + App);
        }
        if (!clsSemaphore().IsSemaphore(WithoutBackslashes(App), true)) continue;
        Log("Semaphore found for:  " + App);
        result = false;
        if (PreviouslyRunningApps_ && !PreviouslyRunningApps_->Exists(App)) {
            Log("Running program:  " + App);
            // A close request handled while that line was shown runs this check too and may have
            // recorded the program already (457): from here on a step that fails is skipped.
            try {
                PreviouslyRunningApps_->Add(App, App);
            } catch (const Error&) {
            }
        }
        AddStatus({}, ".", true);
    }
    return result;
}

void frmMain::RestartApps() {
    if (!PreviouslyRunningApps_ || PreviouslyRunningApps_->Count() == 0) {
        Log("No apps were previously running; nothing to do.");
        return;
    }
    Log("Some apps were previously running; they will be restarted.");
    const std::vector<std::string> apps = PreviouslyRunningApps_->Keys();
    for (const std::string& app : apps) {
        Log("ShellTo:  " + app);
        modShell::ShellTo(app, "", "", win32::SW_SHOW, 0);
    }
}

bool frmMain::DoUpdates() {
    int32_t DeleteRetryCount = 0;
    SetBigStatus("Updating...");
    Refresh();
    forms::DoEvents();
    const std::string listPath = modFolderFunctions::GetMakerFolder() + "\\UpdateWardenFilelist.ini";
    if (!FileSystem::FileExists(listPath)) {
        SetBigStatus("Nothing to update!");
        Log("No list of files-to-update found!  Nothing to be done?");
        Nothingtodo_ = true;
        tmrUnload.Enabled(true);
        return false;
    }
    if (RefuseUntrusted(listPath)) return UpdatesNotApplied();
    Refresh();
    forms::DoEvents();
    Log("Applying updates from:  " + listPath);
    Log("Sleeping...");
    forms::Pause(3000);
    Refresh();
    forms::DoEvents();

    std::vector<std::string> lines;
    try {
        lines = win32::TextFileReader::ReadLines(listPath);
    } catch (const Error& error) {
        Log(ErrorLine(error));
        return UpdatesNotApplied();
    }
    RemoveStagedCopies(lines);
    std::string lastLine;
    bool allApplied = true;
    for (const std::string& line : lines) {
        lastLine = line;
        if (line.starts_with("[")) continue;
        if (IsBlank(line)) {
            LogBlankLine();
            continue;
        }
        if (!ApplyLine(line, DeleteRetryCount)) allApplied = false;
    }
    Log("Reached EOF; last line:  " + lastLine);
    if (!allApplied) return UpdatesNotApplied();
    Log("DoUpdates() = True");
    try {
        FileSystem::Kill(listPath);
    } catch (const Error& error) {
        Log(ErrorLine(error));
    }
    SetBigStatus("Updates applied!");
    return true;
}

// A list line that names nothing, as the app list and the file list report it.
void frmMain::LogBlankLine() { Log(ErrorLine(Error(runtime::err::SubscriptOutOfRange))); }

// A run killed while it copied leaves its staged copy beside the destination: removed before the list
// is applied again, so that nothing of a killed run stays behind.
void frmMain::RemoveStagedCopies(const std::vector<std::string>& lines) {
    for (const std::string& line : lines)
        if (const std::optional<std::string> destination = DestinationOf(line))
            modReplaceFile::RemoveStagedCopies(*destination);
}

// A run that found a file list but could not apply all of it: the list stays, so that the next run
// applies it again, and the big status does not claim an update that did not happen.
bool frmMain::UpdatesNotApplied() {
    Log("DoUpdates() = False");
    SetBigStatus("Updates not applied!");
    return false;
}

// One replacement "source=destination[=...]"; false when the line could not be applied.
bool frmMain::ApplyLine(const std::string& line, int32_t& DeleteRetryCount) {
    // A NUL would cut the names where the file system reads them: such a line names no file.
    if (line.find('\0') != std::string::npos) {
        Log(ErrorLine(Error(runtime::err::BadFileNameOrNumber)));
        return false;
    }
    const std::optional<std::string> target = DestinationOf(line);
    if (!target) {  // a line without "="
        Log(ErrorLine(Error(runtime::err::SubscriptOutOfRange)));
        return false;
    }
    const std::string source = runtime::Split(line, "=")[0];
    const std::string& destination = *target;
    // Running as root, the run neither installs nor loads code that another account could have written.
    if ((FileSystem::FileExists(source) && RefuseUntrusted(source)) || RefuseUntrusted(destination, true))
        return false;
    const bool IsCOMFile = modCOM::IsCOMServer(destination);
    LogHelperWait();
    if (IsCOMFile) {
        Log("Unregistering:  " + destination);
        modRegSvr32::UnregisterServer(destination);
        LogHelperWait();
    }
    Log("Killing:  " + destination);
    DeleteStep(destination, DeleteRetryCount);
    const bool copied = CopyStep(source, destination);
    if (IsCOMFile) {
        Log("Re-registering:  " + destination);
        modRegSvr32::RegisterServer(destination);
        LogHelperWait();
    }
    return copied;
}

// A wait on the registration helper that ran out is logged: the run went on without its answer.
void frmMain::LogHelperWait() {
    if (const std::string problem = modServerHelper::TakeWaitProblem(); !problem.empty()) Log(problem);
}

// Checks that the installed file can be replaced, without removing it: the copy step puts the new file
// in its place in one rename, so that the destination always holds a complete file, the old one until
// the new one is complete. A file in use (70), a missing file (53) or a type mismatch (13) makes the
// step start again after a pause while the run has retries left (two in all); any other failure, or
// one past the last retry, is logged and the run goes on with the copy.
void frmMain::DeleteStep(const std::string& destination, int32_t& DeleteRetryCount) {
    for (;;) {
        if (!FileSystem::FileExists(destination)) {
            Log("File already dead:  no need to kill!");
            return;
        }
        Log("File to update exists:  will kill first");
        forms::Pause(1000);
        try {
            FileSystem::CheckKill(destination);
            return;
        } catch (const Error& error) {
            Log(ErrorLine(error));
            const int32_t number = error.Number();
            if (number != runtime::err::PermissionDenied && number != runtime::err::FileNotFound &&
                number != runtime::err::TypeMismatch)
                return;
            Log("Will try sleeping...");
            if (++DeleteRetryCount >= 3) {
                Log(ErrorLine(error));
                return;
            }
            forms::Pause(1500);
        }
    }
}

// Copies the new file into place; true unless the copy failed. A failed copy leaves the installed file
// as it was. A missing source is reported to the person, who confirms, and the run goes on without it,
// the installed file staying in place.
bool frmMain::CopyStep(const std::string& source, const std::string& destination) {
    if (!FileSystem::FileExists(source)) {
        Log("Oops!  File to copy isn't in $TEMP!  Not sure where it went...");
        forms::MsgBox("Pausing to find:  " + source, forms::vbOKOnly, ProgramName);
        return true;
    }
    Log("Copying '" + source + "' to:  '" + destination + "'");
    try {
        modReplaceFile::ReplaceFile(source, destination);
        return true;
    } catch (const Error& error) {
        Log(ErrorLine(error));
        return false;
    }
}

}  // namespace orvex::updater
