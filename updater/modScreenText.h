#pragma once

namespace orvex::updater::modScreenText {

// Repaints every window and gives the keyboard focus back to the active window.
void HideScreenText();

}  // namespace orvex::updater::modScreenText
