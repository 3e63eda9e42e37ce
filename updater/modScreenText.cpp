/*
 * Invalidates every window without erasing its background, then refocuses the active window.
 */
#include "updater/modScreenText.h"

#include "platform/win32/WindowSystem.h"

namespace orvex::updater::modScreenText {

void HideScreenText() {
    win32::InvalidateRect(0, nullptr, win32::FALSE);
    win32::SetFocus(win32::GetActiveWindow());
}

}  // namespace orvex::updater::modScreenText
