/*
 * Runs forms on the Qt desktop. It makes a QApplication when none exists and keeps one FormWindow
 * per shown form, keyed by hWnd, which Sync brings in line with the loaded forms. Windows Post
 * inputs to a queue that Act runs one at a time. Wait, Pause and MessageBox run Qt event loops
 * that timers, close signals or posted inputs can end. Under any clock other than the real one,
 * waits advance that clock instead of waiting on Qt timers.
 */
#include "platform/desktop/DesktopDriver.h"

#include <algorithm>
#include <cmath>

#include <QApplication>
#include <QEventLoop>
#include <QPixmap>
#include <QScreen>
#include <QStyle>
#include <QTimer>

#include "platform/desktop/DesktopClipboard.h"
#include "platform/desktop/Dialogs.h"
#include "platform/desktop/Fonts.h"
#include "platform/desktop/FormWindow.h"
#include "platform/desktop/QtTextMetrics.h"
#include "platform/forms/Application.h"
#include "platform/forms/Form.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/Error.h"
#include "platform/win32/SystemInfo.h"

namespace orvex::desktop {
namespace {

// Qt keeps the arguments it was started with for the life of the application.
int argumentCount = 1;
char programName[] = "orvex";
char* arguments[] = {programName, nullptr};

bool OnRealClock() { return dynamic_cast<runtime::RealClock*>(&runtime::CurrentClock()) != nullptr; }

}  // namespace

DesktopDriver::DesktopDriver() {
    // A host may already have made its QApplication; only one made here is owned and destroyed
    // with the driver.
    if (QApplication::instance() == nullptr) ownApplication_ = std::make_unique<QApplication>(argumentCount, arguments);
    InstallFontSubstitutes();
    flexgrid::InstallMetrics(std::make_shared<QtTextMetrics>());
}

DesktopDriver::~DesktopDriver() {
    // Each window is retired before the map destroys it, and the wait cursor pushed by Sync is
    // popped.
    for (auto& [form, window] : windows_) window->Retire();
    windows_.clear();
    if (hourglass_) QApplication::restoreOverrideCursor();
    flexgrid::InstallMetrics(nullptr);
}

void DesktopDriver::Started(forms::Application& application) {
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect whole = screen->geometry();
        const QRect work = screen->availableGeometry();
        // Twips per pixel come from the logical DPI: at 96 dots per inch, 1440/96 gives 15.
        application.Screen().Configure(whole.width(), whole.height(), 1440.0 / screen->logicalDotsPerInchX(),
                                       1440.0 / screen->logicalDotsPerInchY());
        // The taskbar is the strip of the screen the work area leaves out.
        std::optional<win32::RECT> taskbar;
        // Qt's bottom() is top+height-1, hence the +1. On a 1080-high screen with a 40-pixel bar
        // at the bottom, work.bottom() is 1039 and the taskbar spans 1040 to 1080. The sides are
        // tried in order, and the first that matches wins.
        if (work.bottom() < whole.bottom()) taskbar = win32::RECT{0, work.bottom() + 1, whole.width(), whole.height()};
        else if (work.top() > whole.top()) taskbar = win32::RECT{0, 0, whole.width(), work.top()};
        else if (work.right() < whole.right()) taskbar = win32::RECT{work.right() + 1, 0, whole.width(), whole.height()};
        else if (work.left() > whole.left()) taskbar = win32::RECT{0, 0, work.left(), whole.height()};
        application.Screen().Taskbar(taskbar);
    }
    const int scrollBar = QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    for (int32_t metric : {win32::SM_CXVSCROLL, win32::SM_CYHSCROLL, win32::SM_CYVSCROLL, win32::SM_CXHSCROLL})
        win32::SetSystemMetric(metric, scrollBar);
    application.Clipboard().Store(std::make_shared<DesktopClipboard>());
}

int32_t DesktopDriver::MessageBox(const forms::MessageBoxRequest& request) {
    // As on the system's desktop, the program's timers go on while a box waits for the person, and the
    // windows show what their ticks change. Under a virtual clock the time passes while the box waits.
    forms::Application* application = forms::Application::CurrentOrNull();
    QTimer timers;
    timers.setSingleShot(true);
    // Under the real clock the timer waits until the next timer is due, capped to int. Under a
    // virtual clock it fires at once, and the handler sleeps the clock forward. A negative due
    // means no timer, so nothing is started.
    const auto arm = [&] {
        const int64_t due = application->MillisecondsToNextTimer();
        if (due >= 0) timers.start(OnRealClock() ? static_cast<int>(std::min<int64_t>(due, INT32_MAX)) : 0);
    };
    if (application != nullptr) {
        QObject::connect(&timers, &QTimer::timeout, [&] {
            if (!OnRealClock()) runtime::CurrentClock().Sleep(std::max<int64_t>(0, application->MillisecondsToNextTimer()));
            application->FireDueTimers();
            Sync(*application);
            arm();
        });
        arm();
    }
    ++boxesOpen_;
    // The count drops when the box returns or throws, so Sync goes back to closing windows rather
    // than hiding them.
    struct Closed {
        int& open;
        ~Closed() { --open; }
    } closed{boxesOpen_};
    return ShowMessageBox(request, QApplication::activeWindow());
}

void DesktopDriver::Pause(forms::Application& application, int64_t milliseconds) {
    // Paint only: the windows show what the program set and draw again what was covered. The person's
    // mouse and keys stay in Qt's queue and a close box waits among the person's inputs, so nothing is
    // taken early and everything keeps its order.
    Sync(application);
    if (!OnRealClock()) {
        // Under a virtual clock, waiting events other than input are run once, and the clock jumps
        // by the whole pause.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        runtime::CurrentClock().Sleep(milliseconds);
        return;
    }
    QEventLoop loop;
    QTimer::singleShot(static_cast<int>(std::min<int64_t>(milliseconds, INT32_MAX)), &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

forms::FileDialogAnswer DesktopDriver::FileDialog(const forms::FileDialogRequest& request) {
    return ShowFileDialog(request, QApplication::activeWindow());
}

void DesktopDriver::ShowStatus(const std::string&) {}

void DesktopDriver::Beep() { QApplication::beep(); }

void DesktopDriver::Post(std::function<void()> input) {
    inputs_.push_back(std::move(input));
    // A Wait in progress ends at once so the input can be run.
    if (waiting_ != nullptr) waiting_->quit();
}

bool DesktopDriver::Act(forms::Application& application) {
    // A pending close signal goes before any queued input and counts as one action.
    if (closeSignals_.Deliver(application)) return true;
    Sync(application);
    // Qt events may Post more inputs, but only the front one runs per call.
    QCoreApplication::processEvents();
    if (inputs_.empty()) return false;
    std::function<void()> input = std::move(inputs_.front());
    inputs_.pop_front();
    input();
    return true;
}

void DesktopDriver::Wait(forms::Application& application, int64_t milliseconds) {
    Sync(application);
    if (!inputs_.empty()) return;
    if (!OnRealClock()) {
        // Negative milliseconds mean no limit, and Qt blocks until an event comes. Otherwise
        // pending events run, and the virtual clock advances by the whole wait unless an input
        // arrived.
        QCoreApplication::processEvents(milliseconds < 0 ? QEventLoop::WaitForMoreEvents : QEventLoop::AllEvents);
        if (inputs_.empty() && milliseconds > 0) runtime::CurrentClock().Sleep(milliseconds);
        return;
    }
    QEventLoop loop;
    QTimer due;
    due.setSingleShot(true);
    QObject::connect(&due, &QTimer::timeout, &loop, &QEventLoop::quit);
    if (milliseconds >= 0) due.start(static_cast<int>(std::min<int64_t>(milliseconds, INT32_MAX)));
    // A signal interrupts no Qt wait: the loop looks for one now and then.
    constexpr int SignalPollMilliseconds = 100;
    QTimer signalCheck;
    QObject::connect(&signalCheck, &QTimer::timeout, &loop, [&] {
        if (closeSignals_.Pending()) loop.quit();
    });
    signalCheck.start(SignalPollMilliseconds);
    // waiting_ lets Post quit this loop, and it is cleared after exec so Post never quits a
    // finished loop.
    waiting_ = &loop;
    loop.exec();
    waiting_ = nullptr;
}

void DesktopDriver::Sync(forms::Application& application) {
    const auto& forms = application.Forms();
    for (auto window = windows_.begin(); window != windows_.end();) {
        // A window stays while some loaded form has its hWnd; the others are retired and closed.
        const bool loaded = std::ranges::any_of(forms, [&](const auto& form) { return form->hWnd() == window->first; });
        if (loaded) {
            ++window;
            continue;
        }
        if (boxesOpen_ > 0) {  // a box may sit on this window: it goes once the boxes are closed
            window->second->Retire();
            // Hidden rather than closed and kept in the map, so a box over it keeps its parent; a
            // later Sync with no box open closes and erases it.
            window->second->hide();
            ++window;
            continue;
        }
        window->second->Retire();
        window->second->close();
        window = windows_.erase(window);
    }
    for (const std::shared_ptr<forms::Form>& form : forms) {
        auto found = windows_.find(form->hWnd());
        if (found == windows_.end()) {
            // Windows are made only for visible forms; once made, a window is synced until its
            // form unloads.
            if (!form->Visible()) continue;
            auto window = std::make_unique<FormWindow>(*form, [this](std::function<void()> input) { Post(std::move(input)); });
            found = windows_.emplace(form->hWnd(), std::move(window)).first;
        }
        found->second->Sync(application);
    }
    // Qt's override cursors stack, so hourglass_ pairs each set with one restore.
    const bool hourglass = application.Screen().MousePointer() == forms::vbHourglass;
    if (hourglass != hourglass_) {
        hourglass_ = hourglass;
        if (hourglass) QApplication::setOverrideCursor(Qt::WaitCursor);
        else QApplication::restoreOverrideCursor();
    }
}

FormWindow* DesktopDriver::WindowOf(const forms::Form& form) const {
    auto found = windows_.find(form.hWnd());
    return found == windows_.end() ? nullptr : found->second.get();
}

void DesktopDriver::SavePicture(forms::Application& application, const forms::Form& form, const std::string& file) {
    Sync(application);
    // Events run so that the window paints what Sync set before it is grabbed.
    QCoreApplication::processEvents();
    FormWindow* window = WindowOf(form);
    // Error 75 when the form has no window or the PNG cannot be written.
    if (window == nullptr || !window->grab().save(QString::fromStdString(file), "PNG"))
        runtime::Raise(75, "Cannot draw the window of " + form.Name() + " into " + file);
}

}  // namespace orvex::desktop
