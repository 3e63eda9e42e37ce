#pragma once
#include <cstdint>
#include <string>

#include "platform/forms/Control.h"

// The open and save file dialogs in the shape of the common-dialog calls: a record of fields in and
// out. The person answers through the Application's driver. Text buffers are std::string of their full
// length (lpstrFile holds nMaxFile characters, NUL padded).
namespace orvex::forms {

inline constexpr uint32_t OFN_READONLY = 0x1;
inline constexpr uint32_t OFN_OVERWRITEPROMPT = 0x2;
inline constexpr uint32_t OFN_HIDEREADONLY = 0x4;
inline constexpr uint32_t OFN_NOCHANGEDIR = 0x8;
inline constexpr uint32_t OFN_ALLOWMULTISELECT = 0x200;
inline constexpr uint32_t OFN_EXTENSIONDIFFERENT = 0x400;
inline constexpr uint32_t OFN_PATHMUSTEXIST = 0x800;
inline constexpr uint32_t OFN_FILEMUSTEXIST = 0x1000;
inline constexpr uint32_t OFN_EXPLORER = 0x80000;
inline constexpr uint32_t OFN_LONGNAMES = 0x200000;

inline constexpr uint32_t CDERR_STRUCTSIZE = 0x1;
inline constexpr uint32_t CDERR_INITIALIZATION = 0x2;
inline constexpr uint32_t CDERR_DIALOGFAILURE = 0xFFFF;
inline constexpr uint32_t FNERR_INVALIDFILENAME = 0x3002;
inline constexpr uint32_t FNERR_BUFFERTOOSMALL = 0x3003;

struct OPENFILENAMEA {
    uint32_t lStructSize = 0;       // 76 (the record before Windows 2000) or 88
    HWND hwndOwner = 0;
    std::string lpstrFilter;        // description NUL pattern NUL ... NUL
    int32_t nFilterIndex = 0;       // in: the filter shown first (from 1); out: the one chosen
    std::string lpstrFile;          // in: the proposed name; out: the chosen path, or a folder and names
    uint32_t nMaxFile = 0;
    std::string lpstrFileTitle;     // out: the chosen file's name without its folder
    uint32_t nMaxFileTitle = 0;
    std::string lpstrInitialDir;
    std::string lpstrTitle;         // empty: "Open" or "Save As"
    uint32_t Flags = 0;             // in: OFN_ flags; out: with OFN_EXTENSIONDIFFERENT when it applies
    uint16_t nFileOffset = 0;       // out: where the name starts in lpstrFile
    uint16_t nFileExtension = 0;    // out: where the extension starts (the end when there is none)
    std::string lpstrDefExt;        // appended when the person types no extension
};

// 1 when the person chose a file; 0 when the person cancelled (CommDlgExtendedError 0) or the dialog
// failed (CommDlgExtendedError tells why; for FNERR_BUFFERTOOSMALL the first two bytes of lpstrFile
// hold the size needed, low byte first). The save dialog with OFN_OVERWRITEPROMPT asks before an
// existing file is chosen, the open dialog with OFN_FILEMUSTEXIST refuses a missing one; in both
// cases the person chooses again.
int32_t GetOpenFileNameA(OPENFILENAMEA& record);
int32_t GetSaveFileNameA(OPENFILENAMEA& record);
uint32_t CommDlgExtendedError();

}  // namespace orvex::forms
