/*
 * Answers the window functions from the current Application's forms instead of real windows. A
 * handle is matched against each form, and against each control those forms hold, including
 * controls sited inside user controls, and every call searches the live forms afresh. The
 * functions then act on what they find (Refresh, Activate, a control's SetFocus), or read
 * positions from the Screen and convert them from twips to pixels.
 */
#include "platform/forms/WindowFunctions.h"

#include <cmath>

#include "platform/forms/Application.h"
#include "platform/forms/Form.h"
#include "platform/forms/UserControl.h"

namespace orvex::forms {
namespace {

const std::string TaskbarClass = "Shell_TrayWnd";

Form* FormOf(HWND window) {
    for (const auto& form : Application::Current().Forms())
        if (form->hWnd() == window) return form.get();
    return nullptr;
}

// The search is depth first: a control's own handle is checked before the children of the user
// control behind its extender, so the first match in container order wins.
Control* ControlIn(const ControlContainer& container, HWND window) {
    for (Control* control : container.Controls()) {
        if (control->hWnd() == window) return control;
        if (auto* extender = dynamic_cast<ControlExtender*>(control)) {
            if (Control* inner = ControlIn(extender->Object(), window)) return inner;
        }
    }
    return nullptr;
}

Control* ControlOf(HWND window) {
    for (const auto& form : Application::Current().Forms())
        if (Control* control = ControlIn(*form, window)) return control;
    return nullptr;
}

// Rounds half away from zero: 1447 twips at 15 twips per pixel is 96.47, which gives 96.
int32_t Pixels(double twips, double twipsPerPixel) { return static_cast<int32_t>(std::lround(twips / twipsPerPixel)); }

}  // namespace

// The rectangle and the erase flag are ignored, and only form handles are looked up, so a
// control's handle returns false.
bool InvalidateRect(HWND window, const Rect*, bool) {
    if (window == 0) {
        for (const auto& form : Application::Current().Forms()) form->Refresh();
        return true;
    }
    Form* form = FormOf(window);
    if (form == nullptr) return false;
    form->Refresh();
    return true;
}

HWND GetActiveWindow() {
    Form* form = Application::Current().ActiveForm();
    return form != nullptr ? form->hWnd() : 0;
}

HWND SetFocus(HWND window) {
    Application& application = Application::Current();
    // Read before the focus moves: the active control's handle if there is one, else the active
    // form's.
    HWND previous = application.ActiveControl() != nullptr ? application.ActiveControl()->hWnd() : GetActiveWindow();
    if (Form* form = FormOf(window)) {
        if (!form->CanFocusInside()) return 0;
        application.Activate(*form);
        return previous;
    }
    Control* control = ControlOf(window);
    if (control == nullptr || !control->CanFocus()) return 0;
    control->SetFocus();
    return previous;
}

HWND FindWindowA(const std::string& className, const std::string& windowName) {
    if (className != TaskbarClass || !windowName.empty()) return 0;
    return Application::Current().Screen().TaskbarWindow();
}

bool GetWindowRect(HWND window, Rect* rectangle) {
    const ScreenObject& screen = Application::Current().Screen();
    // TaskbarWindow is 0 when the screen has no taskbar, so the non-zero test keeps a handle of 0
    // from matching it.
    if (window != 0 && window == screen.TaskbarWindow()) {
        *rectangle = *screen.Taskbar();
        return true;
    }
    if (window == GetDesktopWindow()) {
        *rectangle = {0, 0, Pixels(screen.Width(), screen.TwipsPerPixelX()), Pixels(screen.Height(), screen.TwipsPerPixelY())};
        return true;
    }
    Form* form = FormOf(window);
    if (form == nullptr) return false;
    double x = screen.TwipsPerPixelX(), y = screen.TwipsPerPixelY();
    *rectangle = {Pixels(form->Left(), x), Pixels(form->Top(), y), Pixels(form->Left() + form->Width(), x),
                  Pixels(form->Top() + form->Height(), y)};
    return true;
}

HWND GetDesktopWindow() { return 0x10; }

}  // namespace orvex::forms
