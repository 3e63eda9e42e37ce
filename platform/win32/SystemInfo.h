#pragma once
#include "platform/win32/Win32Types.h"

namespace orvex::win32 {

inline constexpr int32_t SM_CXSCREEN = 0;
inline constexpr int32_t SM_CYSCREEN = 1;
inline constexpr int32_t SM_CXVSCROLL = 2;
inline constexpr int32_t SM_CYHSCROLL = 3;
inline constexpr int32_t SM_CYCAPTION = 4;
inline constexpr int32_t SM_CXBORDER = 5;
inline constexpr int32_t SM_CYBORDER = 6;
inline constexpr int32_t SM_CXDLGFRAME = 7;
inline constexpr int32_t SM_CYDLGFRAME = 8;
inline constexpr int32_t SM_CYVTHUMB = 9;
inline constexpr int32_t SM_CXHTHUMB = 10;
inline constexpr int32_t SM_CYMENU = 15;
inline constexpr int32_t SM_CYVSCROLL = 20;
inline constexpr int32_t SM_CXHSCROLL = 21;
inline constexpr int32_t SM_CXFRAME = 32;
inline constexpr int32_t SM_CYFRAME = 33;

// Sizes of the screen and of window parts in pixels: a 1024 x 768 screen with the scroll bars,
// borders and captions of the classic desktop (scroll bars 16 pixels wide). 0 for an index that is
// not known. The forms layer sets the screen's size when it is configured otherwise.
int32_t GetSystemMetrics(int32_t index);
void SetSystemMetric(int32_t index, int32_t value);

// The system code page as a number (65001 for UTF-8, 1252 for CP1252, 28591 for ISO-8859-1...),
// from ORVEX_CODEPAGE; 0 for a code page without a Windows number.
DWORD GetACP();

}  // namespace orvex::win32
