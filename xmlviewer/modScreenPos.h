#pragma once
#include <string>

#include "platform/forms/Form.h"

// Keeps a window's state, position and size per user and brings a restored window back inside the
// screen's work area (the screen less the taskbar).
namespace orvex::xmlviewer::modScreenPos {

// The settings application of the viewer component: "Tolvane, Ltd\" and the component's name.
inline constexpr const char* SettingsApp = "Tolvane, Ltd\\ORVEXXMLViewer";
// The settings section of a window: its name without its first three characters ("frm").
std::string SettingsSection(const forms::Form& form);

// Writes WindowState unless the window is minimized, and FormLeft, FormTop, FormHeight and FormWidth
// while it is in the normal state.
void SaveFormPosition(forms::Form& form);
// Hides the window (HideOnly) or restores what the flags ask for from the stored settings and then
// fits the window into the work area. A stored text that is no whole number counts as missing.
void RestoreFormPosition(forms::Form& form, bool HideOnly, bool RestoreState, bool RestorePosition,
                         bool RestoreSize, bool KeepLarger);

}  // namespace orvex::xmlviewer::modScreenPos
