/*
 * Runs the open and save dialogs over an OPENFILENAMEA record. The record is checked, then turned
 * into a request for the Application's driver. The answer is checked against the flags and may be
 * refused with a message box, which asks the person again. The chosen path, offsets and title are
 * then written back into the record. Failures return 0 and leave a code that CommDlgExtendedError
 * reads, kept separately for each thread.
 */
#include "platform/forms/CommonDialog.h"

#include "platform/forms/Application.h"
#include "platform/forms/Constants.h"
#include "platform/win32/FileSystem.h"

namespace orvex::forms {
namespace {

thread_local uint32_t lastError = 0;

// With no NUL the whole text is kept, since find gives npos and substr clamps.
std::string UpToNul(const std::string& text) { return text.substr(0, text.find('\0')); }

// Splits "Text\0*.txt\0All\0*.*\0\0" into (Text, *.txt) and (All, *.*), stopping at the empty
// entry. A last description without a pattern is dropped, and a last pattern without its NUL is
// still taken because substr clamps the length.
std::vector<std::pair<std::string, std::string>> FilterPairs(const std::string& filter) {
    std::vector<std::pair<std::string, std::string>> pairs;
    size_t at = 0;
    while (at < filter.size() && filter[at] != '\0') {
        size_t end = filter.find('\0', at);
        std::string description = filter.substr(at, end - at);
        if (end == std::string::npos) break;
        size_t patternEnd = filter.find('\0', end + 1);
        pairs.emplace_back(std::move(description), filter.substr(end + 1, patternEnd - end - 1));
        if (patternEnd == std::string::npos) break;
        at = patternEnd + 1;
    }
    return pairs;
}

// Position after the last backslash or slash: "C:\docs\a.txt" gives 8, and a bare name gives 0.
size_t NameStart(const std::string& path) {
    size_t separator = path.find_last_of("\\/");
    return separator == std::string::npos ? 0 : separator + 1;
}

// The chosen text for lpstrFile: one path (with the default extension when the name has none), or a
// folder followed by the names for several files of a multi-select dialog.
std::string ChosenText(const FileDialogAnswer& answer, const OPENFILENAMEA& record, const std::string& defaultExt) {
    // Files "C:\d\a.txt" and "C:\d\b.txt" give "C:\d", NUL, "a.txt", NUL, "b.txt", NUL. The folder
    // comes from the first file only.
    if (answer.Files.size() > 1 && (record.Flags & OFN_ALLOWMULTISELECT) != 0) {
        const std::string& first = answer.Files.front();
        size_t nameStart = NameStart(first);
        std::string text = first.substr(0, nameStart > 0 ? nameStart - 1 : 0);
        for (const std::string& file : answer.Files) text += '\0' + file.substr(NameStart(file));
        return text + '\0';
    }
    std::string path = answer.Files.front();
    // Only a dot after the name start counts, so "C:\v1.0\report" still gets the default
    // extension.
    if (!defaultExt.empty() && path.find('.', NameStart(path)) == std::string::npos) path += "." + defaultExt;
    return path;
}

int32_t Fail(uint32_t error) {
    lastError = error;
    return 0;
}

int32_t RunDialog(OPENFILENAMEA& record, bool save) {
    // Cleared first, so a cancel leaves 0 for CommDlgExtendedError.
    lastError = 0;
    if (record.lStructSize != 76 && record.lStructSize != 88) return Fail(CDERR_STRUCTSIZE);
    if (record.nMaxFile == 0) return Fail(CDERR_INITIALIZATION);
    // Pads or cuts the buffer to nMaxFile, so the size bytes written below are always in range.
    record.lpstrFile.resize(record.nMaxFile, '\0');
    std::string defaultExt = UpToNul(record.lpstrDefExt);
    // ".txt" and "txt" are taken alike.
    if (!defaultExt.empty() && defaultExt.front() == '.') defaultExt.erase(0, 1);

    FileDialogRequest request;
    request.Save = save;
    request.Title = record.lpstrTitle.empty() ? (save ? "Save As" : "Open") : UpToNul(record.lpstrTitle);
    request.InitialFolder = UpToNul(record.lpstrInitialDir);
    request.Filters = FilterPairs(record.lpstrFilter);
    request.FilterIndex = record.nFilterIndex;
    request.ProposedName = UpToNul(record.lpstrFile);
    request.DefaultExtension = defaultExt;
    request.Flags = record.Flags;

    Application& application = Application::Current();
    // Each refusal below goes round again with the same request.
    for (;;) {
        FileDialogAnswer answer = application.Person().FileDialog(request);
        if (answer.ErrorCode != 0) return Fail(answer.ErrorCode);
        if (answer.Cancelled()) return 0;
        std::string chosen = ChosenText(answer, record, defaultExt);
        // Only the multi-file text ends in a NUL. The existence and overwrite checks apply to a
        // single path only.
        bool multiple = chosen.back() == '\0';
        if (!multiple) {
            if (!save && (record.Flags & OFN_FILEMUSTEXIST) != 0 && !win32::FileSystem::FileExists(chosen)) {
                application.MessageBox(chosen + "\r\nFile not found.\r\nCheck the file name and try again.",
                                       vbOKOnly + vbExclamation, request.Title);
                continue;
            }
            if (save && (record.Flags & OFN_OVERWRITEPROMPT) != 0 && win32::FileSystem::FileExists(chosen) &&
                application.MessageBox(chosen + " already exists.\r\nDo you want to replace it?",
                                       vbYesNo + vbExclamation, "Confirm Save As") != vbYes) {
                continue;
            }
        }
        // The NUL after the text needs room as well. A 300-character path needs 301, that is
        // 0x12D, stored as 0x2D then 0x01; with nMaxFile 1 only the low byte fits.
        if (chosen.size() + 1 > record.nMaxFile) {
            uint32_t needed = static_cast<uint32_t>(chosen.size() + 1);
            record.lpstrFile[0] = static_cast<char>(needed & 0xFF);
            if (record.nMaxFile > 1) record.lpstrFile[1] = static_cast<char>((needed >> 8) & 0xFF);
            return Fail(FNERR_BUFFERTOOSMALL);
        }
        record.lpstrFile = chosen;
        record.lpstrFile.resize(record.nMaxFile, '\0');
        // For several files the name offset points at the first name after the folder.
        size_t nameStart = multiple ? chosen.find('\0') + 1 : NameStart(chosen);
        record.nFileOffset = static_cast<uint16_t>(nameStart);
        size_t dot = multiple ? std::string::npos : chosen.rfind('.');
        // "C:\d\a.txt" gives name offset 5 and extension offset 7. With no dot in the name the
        // offset is the text's length.
        record.nFileExtension =
            multiple ? 0 : static_cast<uint16_t>(dot == std::string::npos || dot < nameStart ? chosen.size() : dot + 1);
        if (record.nMaxFileTitle > 0) {
            std::string title = multiple ? std::string() : chosen.substr(nameStart);
            // Leaves room for a NUL within nMaxFileTitle, and several files give an empty title.
            title.resize(std::min<size_t>(title.size(), record.nMaxFileTitle - 1));
            record.lpstrFileTitle = title;
            record.lpstrFileTitle.resize(record.nMaxFileTitle, '\0');
        }
        // An answer of 0 keeps the filter index passed in.
        if (answer.FilterIndex > 0) record.nFilterIndex = answer.FilterIndex;
        std::string extension = multiple || record.nFileExtension >= chosen.size() ? std::string()
                                                                                   : chosen.substr(record.nFileExtension);
        // The comparison is case sensitive, so "TXT" against "txt" sets the flag, and so does any
        // multi-file answer. The flag is only ever added to Flags, never cleared.
        if (!defaultExt.empty() && extension != defaultExt) record.Flags |= OFN_EXTENSIONDIFFERENT;
        return 1;
    }
}

}  // namespace

int32_t GetOpenFileNameA(OPENFILENAMEA& record) { return RunDialog(record, false); }

int32_t GetSaveFileNameA(OPENFILENAMEA& record) { return RunDialog(record, true); }

uint32_t CommDlgExtendedError() { return lastError; }

}  // namespace orvex::forms
