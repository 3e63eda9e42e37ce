#pragma once
#include <cstdint>
#include <string>

#include "platform/forms/CommonDialog.h"

namespace orvex::xmlviewer {

// The viewer's file dialog: properties in, the open or save dialog, properties out. An object keeps
// its properties from one dialog to the next (the chosen path is proposed again); CancelPressed,
// MultiSelect, FileTitle and FileExtension describe the last dialog only. A dialog that fails raises
// its extended error code as the error number with the code's symbolic name as the text.
class clsCommonDialog {
public:
    clsCommonDialog();

    const std::string& DefaultPath() const { return DefaultPath_; }
    void DefaultPath(const std::string& NewDefaultPath) { DefaultPath_ = NewDefaultPath; }
    int16_t FilterIndex() const { return FilterIndex_; }
    // 0 stores 1: the filters are counted from 1.
    void FilterIndex(int16_t NewFilterIndex) { FilterIndex_ = NewFilterIndex == 0 ? int16_t{1} : NewFilterIndex; }
    const std::string& FileTitle() const { return FileTitle_; }
    void FileTitle(const std::string& NewFileTitle) { FileTitle_ = NewFileTitle; }
    const std::string& FileName() const { return FileName_; }
    void FileName(const std::string& NewFilename) { FileName_ = NewFilename; }
    const std::string& DialogTitle() const { return DialogTitle_; }
    void DialogTitle(const std::string& NewDialogTitle) { DialogTitle_ = NewDialogTitle; }
    const std::string& DefaultExtension() const { return DefaultExtension_; }
    void DefaultExtension(const std::string& NewDefaultExtension) { DefaultExtension_ = NewDefaultExtension; }
    bool CancelPressed() const { return CancelPressed_; }
    const std::string& FileExtension() const { return FileExtension_; }
    bool MultiSelect() const { return MultiSelect_; }
    // Pairs of a description and a pattern, each followed by "|" or NUL.
    void Filter(const std::string& NewFilter) { Filter_ = NewFilter; }
    void Flags(int32_t NewFlags) { Flags_ = NewFlags; }
    void hwnd(int32_t NewhWnd) { hwnd_ = NewhWnd; }
    // NUL characters added after the proposed name for the dialog's answer; below 1024 stores 1024.
    void MaxFileSize(int16_t NewMaxFileSize) { MaxFileSize_ = NewMaxFileSize < 1024 ? int16_t{1024} : NewMaxFileSize; }

    // Each non-empty argument replaces DefaultExtension, Filter, DefaultPath and DialogTitle in turn.
    void ShowOpen(const std::string& FileExtension = {}, const std::string& FileFilter = {},
                  const std::string& FilePath = {}, const std::string& Title = {});
    void ShowSave();
    // The text before its first NUL; the whole text when it holds none.
    static std::string TrimNull(const std::string& TargetString);

    // The record as the last dialog left it (for hosts that read more than the properties).
    const forms::OPENFILENAMEA& Record() const { return ofn_; }

private:
    void FillOpenFileName();
    void ReadDialogResult(int32_t Result);
    [[noreturn]] void RaiseDialogError(uint32_t ErrorCode) const;
    void ApplyDialogArguments(const std::string& FileExtension, const std::string& FileFilter,
                              const std::string& FilePath, const std::string& Title);

    std::string DefaultPath_;
    int16_t FilterIndex_ = 1;
    std::string FileTitle_;
    std::string FileName_;
    std::string DialogTitle_;
    std::string DefaultExtension_;
    bool CancelPressed_ = false;
    std::string FileExtension_;
    bool MultiSelect_ = false;
    std::string Filter_ = std::string("All Files (*.*)\0*.*\0\0", 20);
    int32_t Flags_ = 0;
    int32_t hwnd_ = 0;
    int16_t MaxFileSize_ = 2048;
    forms::OPENFILENAMEA ofn_;
};

}  // namespace orvex::xmlviewer
