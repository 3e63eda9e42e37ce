/*
 * Wraps the open and save file dialogs around a record that each show rebuilds from the object's
 * properties and reads back afterwards. ShowOpen first lets its non-empty arguments overwrite
 * properties, while ShowSave uses the properties as they stand. Both shows then fill the record,
 * run the dialog and translate the result. Text goes to the dialog in the code page and comes back
 * through FromCodePage. A failure other than a cancel is raised from the dialog's extended error
 * code.
 */
#include "xmlviewer/clsCommonDialog.h"

#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/runtime/CodePage.h"
#include "platform/runtime/Error.h"
#include "platform/win32/Paths.h"

namespace orvex::xmlviewer {
namespace {

constexpr uint32_t StructSize = 76;

// The folder that holds the file this code was loaded from.
std::string ComponentFolder() {
    Dl_info info{};
    // An address that cannot be resolved to a file gives the empty folder, as does a path that
    // cannot be made canonical.
    if (dladdr(reinterpret_cast<void*>(&ComponentFolder), &info) == 0 || info.dli_fname == nullptr) return {};
    std::error_code error;
    std::filesystem::path file = std::filesystem::canonical(info.dli_fname, error);
    return error ? std::string() : win32::Paths::ToWindows(file.parent_path());
}

// Gives the name of each extended error code listed here and null for any other, which
// RaiseDialogError raises as error 666.
const char* ErrorName(uint32_t code) {
    switch (code) {
    case 1: return "CDERR_STRUCTSIZE";
    case 2: return "CDERR_INITIALIZATION";
    case 3: return "CDERR_NOTEMPLATE";
    case 4: return "CDERR_NOOFNInstance";
    case 5: return "CDERR_LOADSTRFAILURE";
    case 6: return "CDERR_FINDRESFAILURE";
    case 7: return "CDERR_LOADRESFAILURE";
    case 8: return "CDERR_LOCKRESFAILURE";
    case 9: return "CDERR_MEMALLOCFAILURE";
    case 10: return "CDERR_MEMLOCKFAILURE";
    case 11: return "CDERR_NOHOOK";
    case 12: return "CDERR_REGISTERMSGFAIL";
    case 0x3000: return "FNERR_FILENAMECODES";
    case 0x3001: return "FNERR_SUBCLASSFAILURE";
    case 0x3002: return "FNERR_INVALIDFILENAME";
    case 0x4000: return "FRERR_FINDREPLACECODES";
    case 0x4001: return "FRERR_BUFFERLENGTHZERO";
    case 0xFFFF: return "CDERR_DIALOGFAILURE";
    default: return nullptr;
    }
}

}  // namespace

// The initial title is the folder this code was loaded from, until ShowOpen's Title or the
// DialogTitle setter replaces it.
clsCommonDialog::clsCommonDialog() : DialogTitle_(ComponentFolder()) {}

void clsCommonDialog::ShowOpen(const std::string& FileExtension, const std::string& FileFilter,
                               const std::string& FilePath, const std::string& Title) {
    ApplyDialogArguments(FileExtension, FileFilter, FilePath, Title);
    FillOpenFileName();
    ReadDialogResult(forms::GetOpenFileNameA(ofn_));
}

void clsCommonDialog::ShowSave() {
    FillOpenFileName();
    ReadDialogResult(forms::GetSaveFileNameA(ofn_));
}

std::string clsCommonDialog::TrimNull(const std::string& TargetString) {
    return TargetString.substr(0, TargetString.find('\0'));
}

void clsCommonDialog::ApplyDialogArguments(const std::string& FileExtension, const std::string& FileFilter,
                                           const std::string& FilePath, const std::string& Title) {
    if (!FileExtension.empty()) DefaultExtension_ = FileExtension;
    if (!FileFilter.empty()) Filter_ = FileFilter;
    if (!FilePath.empty()) DefaultPath_ = FilePath;
    if (!Title.empty()) DialogTitle_ = Title;
}

void clsCommonDialog::FillOpenFileName() {
    std::string filter = Filter_;
    // The filter "A|*.a|B|*.b" becomes its four strings separated by NULs.
    std::replace(filter.begin(), filter.end(), '|', '\0');
    std::string file = runtime::ToCodePage(FileName_);
    // An empty name still needs one NUL before the answer space, so a MaxFileSize of 2048 gives a
    // buffer of 2049 characters.
    if (file.empty()) file.assign(1, '\0');
    file.append(static_cast<size_t>(MaxFileSize_), '\0');
    // The title buffer is half of MaxFileSize rounded to the nearest whole number: 2048 gives
    // 1024.
    auto titleSize = static_cast<size_t>(std::nearbyint(MaxFileSize_ / 2.0));

    ofn_.lStructSize = StructSize;
    ofn_.hwndOwner = hwnd_;
    // One more NUL ends the list, and the narrow text handed to the dialog ends in its own NUL.
    ofn_.lpstrFilter = filter + std::string(2, '\0');
    ofn_.nFilterIndex = FilterIndex_;
    // The size is taken before the move below empties `file`.
    ofn_.nMaxFile = static_cast<uint32_t>(file.size());
    ofn_.lpstrFile = std::move(file);
    ofn_.lpstrFileTitle.assign(titleSize, '\0');
    ofn_.nMaxFileTitle = static_cast<uint32_t>(titleSize);
    ofn_.lpstrInitialDir = runtime::ToCodePage(DefaultPath_);
    ofn_.lpstrTitle = runtime::ToCodePage(DialogTitle_);
    ofn_.Flags = static_cast<uint32_t>(Flags_);
    if (!DefaultExtension_.empty()) ofn_.lpstrDefExt = runtime::ToCodePage(DefaultExtension_);
}

void clsCommonDialog::ReadDialogResult(int32_t Result) {
    // A zero result with no extended error is a cancel. The outputs are cleared, so the next
    // dialog proposes no name.
    if (Result == 0) {
        uint32_t code = forms::CommDlgExtendedError();
        if (code > 0) RaiseDialogError(code);
        FileName_.clear();
        FileTitle_.clear();
        FileExtension_.clear();
        CancelPressed_ = true;
        MultiSelect_ = false;
        return;
    }
    const std::string& buffer = ofn_.lpstrFile;
    bool multiSelectFlag = (ofn_.Flags & forms::OFN_ALLOWMULTISELECT) != 0;
    size_t firstNul = buffer.find('\0');
    // oneName holds when the first NUL is absent, is last, or is followed by another NUL, so that
    // no second string follows it.
    bool oneName = firstNul == std::string::npos || firstNul + 1 >= buffer.size() || buffer[firstNul + 1] == '\0';

    // With multiple selection, the whole buffer, NULs included, is kept for the caller to split.
    FileName_ = runtime::FromCodePage(multiSelectFlag ? buffer : TrimNull(buffer));
    FileTitle_ = runtime::FromCodePage(TrimNull(ofn_.lpstrFileTitle));
    MultiSelect_ = multiSelectFlag && !oneName;
    FileExtension_.clear();
    // nFileExtension is an offset into the buffer and is used only when it falls inside it.
    if (oneName && ofn_.Flags != 0 && ofn_.nFileExtension < buffer.size()) {
        // The extension ends where the chosen path ends.
        FileExtension_ = runtime::FromCodePage(TrimNull(buffer.substr(ofn_.nFileExtension)));
    }
    CancelPressed_ = false;
}

void clsCommonDialog::RaiseDialogError(uint32_t ErrorCode) const {
    auto number = static_cast<int32_t>(ErrorCode);
    if (ErrorCode == forms::FNERR_BUFFERTOOSMALL) {
        const std::string& buffer = ofn_.lpstrFile;
        // The first two bytes hold the needed size, low byte first. Bytes 16 and 8 give 16 + 8·256
        // = 2064.
        unsigned low = buffer.size() > 0 ? static_cast<unsigned char>(buffer[0]) : 0u;
        unsigned high = buffer.size() > 1 ? static_cast<unsigned char>(buffer[1]) : 0u;
        runtime::Raise(number, "FNERR_BUFFERTOOSMALL - Increase MaxFileSize to: " + std::to_string(low + high * 256));
    }
    if (const char* name = ErrorName(ErrorCode)) runtime::Raise(number, name);
    runtime::Raise(666, "Unknown CommonDialog Error");
}

}  // namespace orvex::xmlviewer
