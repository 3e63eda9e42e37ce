#pragma once
#include "platform/forms/Form.h"
#include "platform/forms/Label.h"
#include "platform/forms/TextBox.h"
#include "platform/forms/Timer.h"
#include "platform/runtime/Dictionary.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace orvex::updater {

// The update program's name: its title, and the title of each of its message boxes.
inline const std::string ProgramName = "ORVEXUpdateWarden";

// The update program's only window. Loading resets the log, reads the list of the suite's programs
// that may be running and starts the poll timer; the first tick that finds none of them holding its
// global semaphore applies the file list (DoUpdates), removes the reboot marker, starts again the
// programs it saw running and leaves the window open. Every step is a status line in txtStatus and in
// the log file; only the one-line big status lies inside the window's client area.
class frmMain : public forms::Form {
public:
    frmMain();

    forms::Label lblBigStatus;
    forms::Label lblHeader1;
    forms::TextBox txtStatus;
    forms::Label Label1;
    forms::TextBox txtWaitingFor;
    forms::Timer tmrSemaphores;
    forms::Timer tmrUnload;

    void Form_Load() override;
    void Form_QueryUnload(int16_t& Cancel, int16_t UnloadMode) override;
    void Form_Unload(int16_t& Cancel) override;

    // The window's state, as the status routines and the update run leave it.
    bool Nothingtodo() const { return Nothingtodo_; }
    // Every program seen running, in the order first seen.
    std::vector<std::string> PreviouslyRunningApps() const;

private:
    void tmrSemaphores_Timer();
    void tmrUnload_Timer();

    void SetBigStatus(const std::string& BigStatus);
    void AddStatus(const std::string& StatusText, const std::string& WaitingText, bool NoLineBreak);
    void Log(const std::string& StatusText) { AddStatus(StatusText, {}, false); }
    void WriteLog(const std::string& LogText);
    // Running as root: logs that the program refuses a file another account could have written (or,
    // for a `destination`, could redirect, whether it exists or not), and gives true.
    bool RefuseUntrusted(const std::string& path, bool destination = false);
    std::optional<std::vector<std::string>> LoadAppList();
    bool AllAppsDead();
    void RestartApps();

    // The update run over the file list.
    bool DoUpdates();
    bool UpdatesNotApplied();
    void LogBlankLine();
    void RemoveStagedCopies(const std::vector<std::string>& lines);
    bool ApplyLine(const std::string& line, int32_t& DeleteRetryCount);
    void LogHelperWait();
    void DeleteStep(const std::string& destination, int32_t& DeleteRetryCount);
    bool CopyStep(const std::string& source, const std::string& destination);

    std::string LogFolder_;
    std::string AppListPath_;
    std::optional<std::vector<std::string>> AppList_;
    std::shared_ptr<runtime::Dictionary> PreviouslyRunningApps_;  // created at load, released at unload
    bool ShowForm_ = false;
    bool Nothingtodo_ = false;
    std::string LastBigStatus_;
    int32_t WaitingDotCount_ = 0;
    std::string LastPolledApp_;
};

}  // namespace orvex::updater
