/*
 * Runs a form's life: Load, Show and Hide, Close with QueryUnload and Unload, and the person's
 * clicks, typing and keys. A counter of running handlers lets a close requested inside a handler
 * wait, marked as closing, until the outermost handler returns; that handler then completes the
 * unload, even when it raises an error. Position and size are kept as the normal, restored place,
 * and while maximized the form reports the screen's work area instead. Client sizes are derived
 * from frame and caption pixels, which depend on the border style and a visible top-level menu.
 */
#include "platform/forms/Form.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/forms/Application.h"
#include "platform/forms/CommandButton.h"
#include "platform/forms/Menu.h"
#include "platform/forms/Timer.h"
#include "platform/runtime/Error.h"

namespace orvex::forms {
namespace {

// Pixels of the frame on each side and of the caption bar, by border style; a visible menu adds a
// menu bar of 19 pixels.
struct FrameMetrics {
    // Pixels of the frame on each side of the window.
    int frame;
    // Pixels of the caption bar alone; the top and bottom frame are added to it.
    int caption;
};

FrameMetrics MetricsOf(int16_t borderStyle) {
    switch (borderStyle) {
        case vbBSNone: return {0, 0};
        case vbFixedSingle:
        case vbFixedDialog: return {3, 19};
        case vbFixedToolWindow: return {3, 16};
        case vbSizableToolWindow: return {4, 16};
        // vbSizable and any other value get the sizable metrics.
        default: return {4, 19};
    }
}

constexpr int MenuBarPixels = 19;

// What a maximized window covers: the screen's work area, in twips.
struct Place {
    double left, top, width, height;
};

Place MaximizedPlace() {
    const ScreenObject& screen = Application::Current().Screen();
    win32::RECT area = screen.WorkArea();
    double x = screen.TwipsPerPixelX(), y = screen.TwipsPerPixelY();
    // For example, a work area of 0,0 to 1024,738 at 15 twips per pixel gives 15360 by 11070
    // twips.
    return {area.left * x, area.top * y, (area.right - area.left) * x, (area.bottom - area.top) * y};
}

// The shell cascades windows placed by the system 26 pixels apart, over ten places.
constexpr int CascadePixels = 26;
constexpr int CascadePlaces = 10;

}  // namespace

Form::Form(std::string name) : name_(std::move(name)), hwnd_(NewWindowHandle()), caption_(name_) {}

// Hosted user controls are released here, while the form is still whole, before the base
// destructor detaches any controls still alive.
Form::~Form() { ReleaseHosted(); }

void Form::Load() {
    // Loading is done once. The application hears of the load before Form_Load runs, so an Unload
    // from Form_Load finds a registered form.
    if (loaded_) return;
    Application::Current().FormLoaded(*this);
    loaded_ = true;
    RunHandler([this] { Form_Load(); });
}

void Form::Show(int16_t modal) {
    if (modal != vbModeless && modal != vbModal) runtime::Raise(runtime::err::InvalidProcedureCall);
    Load();
    // Covers an unload already finished and one still waiting because this Show runs inside
    // another handler of this form.
    if (!loaded_ || closing_) return;  // unloaded by its own Form_Load
    Application& application = Application::Current();
    // Only the first Show places the form and raises Resize; a later Show only activates it.
    if (!visible_) {
        PlaceAtFirstShow();
        visible_ = true;
        RaiseResize();
    }
    // Checked again because the Resize handler may have hidden or unloaded the form.
    if (loaded_ && visible_) application.Activate(*this);
    if (modal == vbModal && loaded_ && visible_) application.RunModal(*this);
}

void Form::Hide() {
    if (!visible_) return;
    visible_ = false;
    Application::Current().FormHidden(*this);
}

void Form::Visible(bool visible) {
    if (visible) {
        Show(vbModeless);
    } else {
        Hide();
    }
}

bool Form::Unload() { return Close(vbFormCode); }

// True when there is nothing to close or a close is already pending. When called inside a handler,
// it returns true before Form_Unload has run, and Form_Unload can still cancel later.
bool Form::Close(int16_t unloadMode) {
    if (!loaded_ || closing_) return true;
    int16_t cancel = 0;
    RunHandler([&] { Form_QueryUnload(cancel, unloadMode); });
    if (cancel != 0) return false;
    if (handlerDepth_ > 0) {
        closing_ = true;
        return true;
    }
    return CompleteUnload();
}

bool Form::CompleteUnload() {
    // Holds the form alive through Form_Unload and FormUnloaded, even if the application drops its
    // last reference. The result is empty when no shared pointer owns the form.
    std::shared_ptr<Form> self = weak_from_this().lock();
    closing_ = false;
    int16_t cancel = 0;
    // Raising the count by hand instead of calling RunHandler means a Close from inside
    // Form_Unload only marks the form as closing and cannot call CompleteUnload again.
    ++handlerDepth_;
    try {
        Form_Unload(cancel);
    } catch (...) {
        --handlerDepth_;
        throw;
    }
    --handlerDepth_;
    // A cancel in Form_Unload leaves the form loaded and visible.
    if (cancel != 0) return false;
    for (Control* control : Controls())
        if (auto* timer = dynamic_cast<Timer*>(control)) timer->Enabled(false);
    visible_ = false;
    loaded_ = false;
    placed_ = false;
    activeControl_ = nullptr;
    Application::Current().FormUnloaded(*this);
    return true;
}

void Form::RunHandler(const std::function<void()>& handler) {
    std::shared_ptr<Form> self = weak_from_this().lock();
    ++handlerDepth_;
    try {
        handler();
    } catch (...) {
        --handlerDepth_;
        // When the outermost handler raises, a pending unload still completes, and any error of
        // its own is dropped so that the handler's error is the one thrown.
        if (handlerDepth_ == 0 && closing_) {
            try {
                CompleteUnload();
            } catch (...) {  // the handler's own error is the one that reaches the caller
            }
        }
        throw;
    }
    --handlerDepth_;
    // The outermost handler finishing completes a close requested during it.
    if (handlerDepth_ == 0 && closing_) CompleteUnload();
}

// While maximized, the form reports the live work area, and the normal fields keep the place to
// restore.
double Form::Left() const { return windowState_ == vbMaximized ? MaximizedPlace().left : normalLeft_; }

double Form::Top() const { return windowState_ == vbMaximized ? MaximizedPlace().top : normalTop_; }

double Form::Width() const { return windowState_ == vbMaximized ? MaximizedPlace().width : normalWidth_; }

double Form::Height() const { return windowState_ == vbMaximized ? MaximizedPlace().height : normalHeight_; }

void Form::RaiseResize() {
    RunHandler([this] {
        // Controls that follow the window's size (a resizer) place the others before the form's own
        // handler sees the new layout; a control may go while another moves them.
        const std::vector<Control*> controls = Controls();
        // Iterates over a copy, because FormResized may destroy controls; each one is checked
        // against the live list before it is called.
        for (Control* control : controls)
            if (std::ranges::find(Controls(), control) != Controls().end()) control->FormResized();
        Form_Resize();
    });
}

void Form::CheckNormal() const {
    if (windowState_ != vbNormal)
        runtime::Raise(384, "A form can't be moved or sized while minimized or maximized");
}

void Form::Move(double left, double top, double width, double height) {
    CheckNormal();
    // Only the size must be finite and not negative; left and top are taken as they are.
    if (width < 0 || height < 0 || !std::isfinite(width) || !std::isfinite(height))
        runtime::Raise(runtime::err::InvalidPropertyValue);
    bool resized = width != normalWidth_ || height != normalHeight_;
    normalLeft_ = left;
    normalTop_ = top;
    normalWidth_ = width;
    normalHeight_ = height;
    // Only a size change raises Resize, and only while the form is visible.
    if (resized && visible_) RaiseResize();
}

double Form::FrameWidth() const {
    const ScreenObject& screen = Application::Current().Screen();
    return MetricsOf(borderStyle_).frame * screen.TwipsPerPixelX();
}

double Form::CaptionHeight() const {
    const ScreenObject& screen = Application::Current().Screen();
    FrameMetrics metrics = MetricsOf(borderStyle_);
    bool hasMenuBar = false;
    for (Control* control : Controls()) {
        auto* menu = dynamic_cast<Menu*>(control);
        if (menu != nullptr && menu->ParentMenu() == nullptr && menu->Visible()) hasMenuBar = true;
    }
    // For example, sizable with a visible top-level menu: 19 + 2 × 4 + 19 = 46 pixels, which is
    // 690 twips at 15 twips per pixel.
    int pixels = metrics.caption + metrics.frame * 2 + (hasMenuBar ? MenuBarPixels : 0);
    return pixels * screen.TwipsPerPixelY();
}

double Form::ScaleWidth() const { return std::max(0.0, Width() - 2 * FrameWidth()); }

double Form::ScaleHeight() const { return std::max(0.0, Height() - CaptionHeight()); }

void Form::ClientSize(double width, double height) {
    if (width < 0 || height < 0) runtime::Raise(runtime::err::InvalidPropertyValue);
    // For example, a 4800 by 3600 twip client area, sizable with no menu, at 15 twips per pixel:
    // width 4800 + 120 = 4920 and height 3600 + 405 = 4005.
    Move(normalLeft_, normalTop_, width + 2 * FrameWidth(), height + CaptionHeight());
}

void Form::WindowState(int16_t state) {
    if (state < vbNormal || state > vbMaximized) runtime::Raise(runtime::err::InvalidPropertyValue);
    if (state == windowState_) return;
    windowState_ = state;
    if (visible_) RaiseResize();
}

void Form::BorderStyle(int16_t style) {
    if (style < vbBSNone || style > vbSizableToolWindow) runtime::Raise(runtime::err::InvalidPropertyValue);
    // The client size is taken with the old style's metrics and kept. Going from sizable to
    // vbBSNone, a width of 4920 becomes 4800.
    double clientWidth = normalWidth_ - 2 * FrameWidth();
    double clientHeight = normalHeight_ - CaptionHeight();
    borderStyle_ = style;
    normalWidth_ = std::max(0.0, clientWidth + 2 * FrameWidth());
    normalHeight_ = std::max(0.0, clientHeight + CaptionHeight());
}

void Form::PlaceAtFirstShow() {
    if (placed_) return;
    placed_ = true;
    const ScreenObject& screen = Application::Current().Screen();
    // Owner placement centers on the screen just as screen placement does. For example, a
    // 15360-twip screen and a 4920-twip form give a left of 5220.
    if (startUpPosition_ == vbStartUpScreen || startUpPosition_ == vbStartUpOwner) {
        normalLeft_ = std::round((screen.Width() - normalWidth_) / 2);
        normalTop_ = std::round((screen.Height() - normalHeight_) / 2);
    } else if (startUpPosition_ == vbStartUpWindowsDefault) {
        // Cascades over ten places: a placement count of 12 gives place 2, an offset of 52 pixels
        // (780 twips at 15 twips per pixel) from the work area's corner. Manual placement keeps
        // the stored place.
        int place = Application::Current().NextDefaultPlacement() % CascadePlaces;
        win32::RECT area = screen.WorkArea();
        normalLeft_ = (area.left + place * CascadePixels) * screen.TwipsPerPixelX();
        normalTop_ = (area.top + place * CascadePixels) * screen.TwipsPerPixelY();
    }
}

CommandButton* Form::DefaultButton() const {
    for (Control* control : Controls())
        if (auto* button = dynamic_cast<CommandButton*>(control); button != nullptr && button->Default()) return button;
    return nullptr;
}

CommandButton* Form::CancelButton() const {
    for (Control* control : Controls())
        if (auto* button = dynamic_cast<CommandButton*>(control); button != nullptr && button->Cancel()) return button;
    return nullptr;
}

bool Form::TakesInput() const {
    // All of these must hold: loaded, visible, enabled, not closing, and not reported by the
    // application as blocked by a modal form.
    return loaded_ && visible_ && enabled_ && !closing_ && !Application::Current().BlockedByModal(*this);
}

void Form::PersonClose() {
    // With the control box off, the person's close request is ignored.
    if (TakesInput() && controlBox_) Close(vbFormControlMenu);
}

void Form::PersonActivate() {
    if (TakesInput()) Application::Current().Activate(*this);
}

void Form::PersonKey(int16_t keyCode, int16_t shift) {
    if (!TakesInput()) return;
    auto press = [](CommandButton* button) {
        // A button is pressed only if it can take the focus, so a hidden or disabled default or
        // cancel button does nothing.
        if (button != nullptr && button->CanFocus()) button->PersonClick();
    };
    // Escape goes to the cancel button and is never offered to the focused control.
    if (keyCode == vbKeyEscape) {
        press(CancelButton());
    } else if (keyCode == vbKeyReturn && activeControl_ != nullptr && activeControl_->PersonKey(keyCode, shift)) {
        return;
    } else if (keyCode == vbKeyReturn) {
        // A focused command button is pressed in preference to the default button.
        auto* focused = dynamic_cast<CommandButton*>(activeControl_);
        press(focused != nullptr ? focused : DefaultButton());
    } else if (activeControl_ != nullptr) {
        // Any other key goes only to the focused control, and is dropped when nothing has the
        // focus.
        activeControl_->PersonKey(keyCode, shift);
    }
}

Control* Form::FindTarget(const std::string& control) const {
    // An unknown name raises 5 even when the form takes no input, because the lookup comes first.
    Control* target = FindControl(control);
    if (target == nullptr)
        runtime::Raise(runtime::err::InvalidProcedureCall, "There is no control named \"" + control + "\" on " + name_);
    return target;
}

void Form::PersonClick(const std::string& control) {
    Control* target = FindTarget(control);
    if (!TakesInput() || !target->Visible() || !target->Enabled()) return;
    // A visible, enabled control that cannot take the focus, such as a label, still gets the
    // click; the focus moves only to a control that can take it.
    if (target->CanFocus()) FocusControl(*target);
    target->PersonClick();
}

void Form::PersonType(const std::string& control, const std::string& text) {
    Control* target = FindTarget(control);
    if (!TakesInput() || !target->CanFocus()) return;
    FocusControl(*target);
    target->PersonType(text);
}

void Form::FocusControl(Control& control) {
    activeControl_ = &control;
    // Focusing a control also activates its loaded, visible form.
    if (loaded_ && visible_) Application::Current().Activate(*this);
}

void Form::ForgetControl(const Control& control) {
    // Called from Control's destructor, so the active control never points at a destroyed control.
    if (activeControl_ == &control) activeControl_ = nullptr;
}

void Form::RaiseActivate(bool active) {
    if (active) {
        // Both events run as form handlers, so an Unload inside them waits until they return.
        RunHandler([this] { Form_Activate(); });
    } else {
        RunHandler([this] { Form_Deactivate(); });
    }
}

}  // namespace orvex::forms
