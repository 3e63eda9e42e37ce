/*
 * Saves a window's state and normal-state rectangle in per-user settings, in a section named from
 * the window. It restores them in a fixed order: state, then position, then size, then a fit into
 * the screen's work area. The work area is measured in pixels from the taskbar's rectangle, but
 * window coordinates are in twips. Every comparison therefore divides by the screen's
 * twips-per-pixel, and every write multiplies back. A stored number that is missing or unreadable
 * falls back to the window's own state, or to zero, which skips that step.
 */
#include "xmlviewer/modScreenPos.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>

#include "platform/forms/Interaction.h"
#include "platform/forms/Settings.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Error.h"
#include "platform/win32/WindowSystem.h"

namespace orvex::xmlviewer::modScreenPos {
namespace {

// Whole pixels: the nearest whole number, a half to the even neighbour.
int32_t Whole(double value) { return static_cast<int32_t>(std::nearbyint(value)); }

// Pixel bounds: the allowed top-left corner, the right and bottom edges a window may reach, and
// the largest width and height it may have.
struct WorkArea {
    int32_t MinLeft = 0, MinTop = 0, MaxRight = 0, MaxBottom = 0, MaxWidth = 0, MaxHeight = 0;
};

// The screen less the taskbar, by the edge the taskbar lies on.
WorkArea ScreenWorkArea(double SW, double SH) {
    win32::RECT bar{0, 0, 0, 0};
    // Without a taskbar window or its rectangle, the bar counts as empty; the left-edge case below
    // then gives the full screen, since TW is 0.
    if (win32::HWND tray = win32::FindWindowA("Shell_TrayWnd", {}); tray == 0 || !win32::GetWindowRect(tray, &bar)) {
        bar = {0, 0, 0, 0};
    }
    double TW = bar.right - bar.left;
    double TH = bar.bottom - bar.top;
    // A bar starting right of x = 0 lies on the right edge, so the usable width shrinks by its
    // width.
    if (bar.left > 0) return {0, 0, Whole(SW - TW), Whole(SH), Whole(SW - TW), Whole(SH)};
    // A bar narrower than the screen, measured from its possibly negative left to its right, lies
    // on the left edge. For example, SW 1920 and bar -2..60 give 1920 > 62, so MinLeft is 62 and
    // MaxWidth is 1858.
    if (SW > std::abs(static_cast<double>(bar.left)) + bar.right) {
        return {Whole(TW), 0, Whole(SW), Whole(SH), Whole(SW - TW), Whole(SH)};
    }
    // Otherwise the bar spans the width: starting below y = 0 it lies at the bottom, else at the
    // top.
    if (bar.top > 0) return {0, 0, Whole(SW), Whole(SH - TH), Whole(TW), Whole(SH - TH)};
    return {0, Whole(TH), Whole(SW), Whole(SH), Whole(TW), Whole(SH - TH)};
}

// A stored whole number, or nothing when the key is missing or its text is no number that fits.
std::optional<int32_t> ReadNumber(const std::string& section, const std::string& key) {
    std::string text = forms::GetSetting(SettingsApp, section, key, {});
    if (text.empty()) return std::nullopt;
    try {
        // Any runtime error from the conversion counts as missing.
        return forms::SettingNumber(text);
    } catch (const runtime::Error&) {
        return std::nullopt;
    }
}

// Positions are stored as the text form of a single-precision value.
std::string PositionText(double value) { return runtime::CStr(runtime::Variant(static_cast<float>(value))); }

}  // namespace

std::string SettingsSection(const forms::Form& form) {
    // A name of three characters or fewer gives the empty section.
    return form.Name().size() > 3 ? form.Name().substr(3) : std::string();
}

void SaveFormPosition(forms::Form& form) {
    std::string section = SettingsSection(form);
    // Minimized is never stored, so the last normal or maximized state remains.
    if (form.WindowState() != forms::vbMinimized) {
        forms::SaveSetting(SettingsApp, section, "WindowState", std::to_string(form.WindowState()));
    }
    // Only the normal rectangle is saved, so a maximized window keeps its earlier normal
    // rectangle.
    if (form.WindowState() == forms::vbNormal) {
        forms::SaveSetting(SettingsApp, section, "FormLeft", PositionText(form.Left()));
        forms::SaveSetting(SettingsApp, section, "FormTop", PositionText(form.Top()));
        forms::SaveSetting(SettingsApp, section, "FormHeight", PositionText(form.Height()));
        forms::SaveSetting(SettingsApp, section, "FormWidth", PositionText(form.Width()));
    }
}

void RestoreFormPosition(forms::Form& form, bool HideOnly, bool RestoreState, bool RestorePosition, bool RestoreSize,
                         bool KeepLarger) {
    // HideOnly skips every restore step and the work-area fit.
    if (HideOnly) {
        form.Visible(false);
        return;
    }
    forms::ScreenObject& screen = forms::Screen();
    const double tppX = screen.TwipsPerPixelX();
    const double tppY = screen.TwipsPerPixelY();
    const WorkArea area = ScreenWorkArea(screen.Width() / tppX, screen.Height() / tppY);
    std::string section = SettingsSection(form);

    if (RestoreState) {
        // A missing state keeps the current one; a stored minimized state becomes normal.
        int32_t state = ReadNumber(section, "WindowState").value_or(form.WindowState());
        if (state == forms::vbMinimized) state = forms::vbNormal;
        // A state the window cannot take leaves it as it is.
        if (state == forms::vbNormal || state == forms::vbMaximized) form.WindowState(static_cast<int16_t>(state));
    }
    // Position, size and the fit only apply to a window in the normal state.
    if (form.WindowState() != forms::vbNormal) return;

    if (RestorePosition) {
        int32_t left = ReadNumber(section, "FormLeft").value_or(0);
        int32_t top = ReadNumber(section, "FormTop").value_or(0);
        // Both coordinates must be above zero; otherwise the position stays unchanged.
        if (left > 0 && top > 0) form.Move(left, top, form.Width(), form.Height());
    }
    if (RestoreSize) {
        int32_t height = ReadNumber(section, "FormHeight").value_or(0);
        int32_t width = ReadNumber(section, "FormWidth").value_or(0);
        if (height > 0 && width > 0) {
            // With KeepLarger, a side already at least the stored size keeps its size; height and
            // width are decided separately.
            if (!(KeepLarger && form.Height() >= height)) form.Height(height);
            if (!(KeepLarger && form.Width() >= width)) form.Width(width);
        }
    }

    // A right edge past the work area slides the window left by the overshoot. For example, width
    // 6000 and left 9000 twips at 15 twips per pixel give right 1000; with MaxRight 900 the window
    // moves left 1500 twips.
    if (int32_t right = Whole(form.Width() / tppX + form.Left() / tppX); right > area.MaxRight) {
        form.Left(form.Left() - tppX * (right - area.MaxRight));
    }
    // This runs after the right-edge slide, so the left edge wins when the window is wider than
    // the room.
    if (Whole(form.Left() / tppX) < area.MinLeft) form.Left(tppX * area.MinLeft);
    if (int32_t bottom = Whole(form.Height() / tppY + form.Top() / tppY); bottom > area.MaxBottom) {
        form.Top(form.Top() - tppY * (bottom - area.MaxBottom));
    }
    if (Whole(form.Top() / tppY) < area.MinTop) form.Top(tppY * area.MinTop);
    // A window still wider than the work area is given its full width, starting at MinLeft.
    if (form.Width() / tppX > area.MaxWidth) {
        form.Left(tppX * area.MinLeft);
        form.Width(tppX * area.MaxWidth);
    }
    // The same applies to height, starting at MinTop.
    if (form.Height() / tppY > area.MaxHeight) {
        form.Top(tppY * area.MinTop);
        form.Height(tppY * area.MaxHeight);
    }
}

}  // namespace orvex::xmlviewer::modScreenPos
