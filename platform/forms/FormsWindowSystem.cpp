/*
 * Answers the desktop's window calls from the forms of its Application, since no real windows
 * exist. Each call walks application_.Forms() to match a handle to a form, or through ControlIn to
 * a control on a form or inside a hosted object's extender. Repainting only counts a form's
 * repaints, focus moves go through Application::Activate or Control::SetFocus, and rectangles turn
 * a form's twips into screen pixels.
 */
#include "platform/forms/FormsWindowSystem.h"

#include <cmath>

#include "platform/forms/Application.h"
#include "platform/forms/Form.h"
#include "platform/forms/UserControl.h"

namespace orvex::forms {
namespace {

const std::string TaskbarClass = "Shell_TrayWnd";

// Depth-first search; an extender's hosted object is searched as a container of its own, so
// controls inside user controls are found too. Returns nullptr when nothing has the handle.
Control* ControlIn(const ControlContainer& container, win32::HWND window) {
    for (Control* control : container.Controls()) {
        if (control->hWnd() == window) return control;
        if (auto* extender = dynamic_cast<ControlExtender*>(control)) {
            if (Control* inner = ControlIn(extender->Object(), window)) return inner;
        }
    }
    return nullptr;
}

// Rounds to the nearest pixel: 1507 twips at 15 twips per pixel is 100.47, giving 100.
win32::LONG Pixels(double twips, double twipsPerPixel) {
    return static_cast<win32::LONG>(std::lround(twips / twipsPerPixel));
}

}  // namespace

// A null handle repaints every form and returns true; any other handle stops at the first form it
// repaints. The rectangle and erase flag are ignored.
bool FormsWindowSystem::InvalidateRect(win32::HWND window, const win32::RECT*, bool) {
    bool found = window == 0 || window == GetDesktopWindow();
    for (const auto& form : application_.Forms()) {
        if (found || form->hWnd() == window) {
            form->Refresh();
            if (window != 0) return true;
        }
    }
    return found;
}

win32::HWND FormsWindowSystem::GetActiveWindow() {
    Form* form = application_.ActiveForm();
    return form != nullptr ? form->hWnd() : 0;
}

// The previous focus is taken before anything moves, so the return is the focused control's
// handle, or the active window when no control has the focus. An unknown handle or a target that
// cannot take the focus returns 0 and changes nothing.
win32::HWND FormsWindowSystem::SetFocus(win32::HWND window) {
    Control* focused = application_.ActiveControl();
    win32::HWND previous = focused != nullptr ? focused->hWnd() : GetActiveWindow();
    for (const auto& form : application_.Forms()) {
        if (form->hWnd() == window) {
            if (!form->CanFocusInside()) return 0;
            application_.Activate(*form);
            return previous;
        }
        // Tried after the form's own handle, so controls on earlier forms in the collection are
        // found first.
        if (Control* control = ControlIn(*form, window)) {
            if (!control->CanFocus()) return 0;
            control->SetFocus();
            return previous;
        }
    }
    return 0;
}

win32::HWND FormsWindowSystem::FindWindow(const std::string& className, const std::string& title) {
    // Only the taskbar class with an empty title is known; any other lookup finds no window.
    if (className != TaskbarClass || !title.empty()) return 0;
    return application_.Screen().TaskbarWindow();
}

bool FormsWindowSystem::GetWindowRect(win32::HWND window, win32::RECT* rectangle) {
    const ScreenObject& screen = application_.Screen();
    if (rectangle == nullptr) return false;
    // The non-zero test keeps a null handle from ever taking the taskbar's rectangle.
    if (window != 0 && window == screen.TaskbarWindow()) {
        *rectangle = *screen.Taskbar();
        return true;
    }
    if (window == GetDesktopWindow()) {
        *rectangle = {0, 0, screen.PixelsWide(), screen.PixelsHigh()};
        return true;
    }
    double x = screen.TwipsPerPixelX(), y = screen.TwipsPerPixelY();
    // Right and bottom are converted from left plus width and top plus height: Left 1500 and Width
    // 4800 at 15 twips per pixel give left 100 and right 420.
    for (const auto& form : application_.Forms()) {
        if (form->hWnd() != window) continue;
        *rectangle = {Pixels(form->Left(), x), Pixels(form->Top(), y), Pixels(form->Left() + form->Width(), x),
                      Pixels(form->Top() + form->Height(), y)};
        return true;
    }
    // No form has this handle, and the rectangle is left untouched.
    return false;
}

}  // namespace orvex::forms
