/*
 * Shows one form as a Qt top-level window. Sync copies the form's caption, icon, enabled state,
 * place, window state, focus and each control into widgets and menu actions, kept in views_ by
 * control handle. The person's clicks, keys, typing, close box, moves, resizes, focus and
 * activation are never applied to the form here: PostToForm wraps them and queues them through
 * post_, and each runs later only if the form still lives and is loaded. syncing_ is raised while
 * Sync writes to Qt, so the signals and events that writing causes are not sent back as the
 * person's input. Text boxes translate between the form's CR LF character counts and Qt's LF-only
 * UTF-16 positions.
 */
#include "platform/desktop/FormWindow.h"

#include <cmath>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFontMetricsF>
#include <QCloseEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>

#include "platform/desktop/Fonts.h"
#include "platform/desktop/KeyCodes.h"
#include "platform/desktop/Pictures.h"
#include "platform/flexgrid/FlexGridControl.h"
#include "platform/forms/Application.h"
#include "platform/forms/CommandButton.h"
#include "platform/forms/ControlExtender.h"
#include "platform/forms/Label.h"
#include "platform/forms/Menu.h"
#include "platform/forms/TextBox.h"
#include "platform/forms/UserControl.h"
#include "platform/suite/ProgressBar.h"

namespace orvex::desktop {
namespace {

// Twips to whole pixels, rounded: 1500 twips at 15 twips a pixel give 100 pixels.
int Pixels(double twips, double perPixel) { return static_cast<int>(std::lround(twips / perPixel)); }

constexpr int TabStopCharacters = 4;

Qt::Alignment AlignmentOf(int16_t alignment) {
    switch (alignment) {
        case forms::vbRightJustify: return Qt::AlignRight | Qt::AlignVCenter;
        case forms::vbCenter: return Qt::AlignHCenter | Qt::AlignVCenter;
        default: return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

// A text box keeps line breaks as CR LF and counts characters; a Qt text widget has LF and counts
// UTF-16 units.
QString Shown(const std::string& text) {
    return QString::fromStdString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// Walks the Qt text while counting the form's characters; an LF counts twice (it stands for CR
// LF), and a surrogate pair is one character but two units. For "a\nb" and 3 characters: 'a' makes
// 1, the LF makes 3, giving unit 2, just before 'b'; the result never passes the text's end.
int Units(const QString& shown, int32_t characters) {
    int units = 0;
    for (int32_t counted = 0; units < shown.size() && counted < characters; ++counted) {
        if (shown[units] == QLatin1Char('\n')) ++counted;  // CR LF are two characters, one LF
        units += shown[units].isHighSurrogate() ? 2 : 1;
    }
    return std::min<int>(units, static_cast<int>(shown.size()));
}

// The reverse count: code points up to the position plus one per LF, so the position after "a\n"
// is 3 characters.
int32_t Characters(const QString& shown, int units) {
    const QString left = shown.left(units);
    return static_cast<int32_t>(left.toUcs4().size() + left.count(QLatin1Char('\n')));
}

// Printable text without Ctrl or Alt is typing; shortcuts fall through to the other checks in
// TextKey.
bool IsTyping(const QKeyEvent* event) {
    const QString text = event->text();
    return !text.isEmpty() && text.front().isPrint() && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
}

}  // namespace

// alive_ is a weak pointer, so queued inputs can find out whether the form was freed;
// weak_from_this needs the form to be owned by a shared_ptr.
FormWindow::FormWindow(forms::Form& form, PostInput post)
    : form_(form), alive_(form.weak_from_this()), post_(std::move(post)), menuBar_(new QMenuBar(this)),
      client_(new QWidget(this)) {
    // Closing this window must not quit the Qt application.
    setAttribute(Qt::WA_QuitOnClose, false);
    setObjectName(QString::fromStdString(form.Name()));
    Qt::WindowFlags flags = Qt::Window | Qt::WindowTitleHint | Qt::CustomizeWindowHint;
    if (form.ControlBox()) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (form.ControlBox() && form.MinButton()) flags |= Qt::WindowMinimizeButtonHint;
    if (form.ControlBox() && form.MaxButton()) flags |= Qt::WindowMaximizeButtonHint;
    // A borderless form replaces every flag set above, so it has no title bar or buttons (a tool
    // or out-of-taskbar form still gets Qt::Tool below).
    if (form.BorderStyle() == forms::vbBSNone) flags = Qt::Window | Qt::FramelessWindowHint;
    // Tool windows, and windows that stay out of the taskbar, are utility windows, which taskbars skip.
    if (form.BorderStyle() == forms::vbFixedToolWindow || form.BorderStyle() == forms::vbSizableToolWindow ||
        !form.ShowInTaskbar())
        flags |= Qt::Tool;
    setWindowFlags(flags);
    // The menu bar is kept inside the window, so its height is part of the geometry computed in
    // Sync.
    menuBar_->setNativeMenuBar(false);
}

FormWindow::~FormWindow() = default;

// After Retire, closeEvent accepts the close instead of posting a close request to the form.
void FormWindow::Retire() { retired_ = true; }

void FormWindow::PostToForm(std::function<void(forms::Form&)> input) {
    post_([form = alive_, input = std::move(input)] {
        // The check runs when Act performs the input, not when it is posted, so input for a form
        // unloaded or freed in between is dropped.
        if (std::shared_ptr<forms::Form> living = form.lock(); living && living->Loaded()) input(*living);
    });
}

void FormWindow::Sync(forms::Application& application) {
    syncing_ = true;
    const forms::ScreenObject& screen = application.Screen();
    twipsX_ = screen.TwipsPerPixelX();
    twipsY_ = screen.TwipsPerPixelY();
    setWindowTitle(QString::fromStdString(form_.Caption()));
    // The image is converted only when the form's Icon differs from the one last applied.
    if (form_.Icon() != appliedIcon_) {
        // A form without an icon, or with one that has no pixels, shows the application's.
        appliedIcon_ = form_.Icon();
        const QImage icon = appliedIcon_ ? ToQImage(*appliedIcon_) : QImage();
        setWindowIcon(icon.isNull() ? QIcon() : QIcon(QPixmap::fromImage(icon)));
    }
    // The window is disabled while a modal form blocks this one.
    setEnabled(form_.Enabled() && !application.BlockedByModal(form_));
    setCursor(form_.MousePointer() == forms::vbHourglass ? Qt::WaitCursor : Qt::ArrowCursor);

    // Mark and sweep: views not reached by SyncContainer belong to controls no longer on the form,
    // and their widgets and menus are deleted.
    for (auto& [handle, view] : views_) view.Seen = false;
    SyncContainer(form_, client_, twipsX_, twipsY_, {});
    for (auto view = views_.begin(); view != views_.end();) {
        if (view->second.Seen) {
            ++view;
            continue;
        }
        delete view->second.Widget;
        if (view->second.Action != nullptr && view->second.Menu == nullptr) delete view->second.Action;
        delete view->second.Menu;
        view = views_.erase(view);
    }
    // With no menus the bar is hidden and its height counts as 0 below.
    menuBar_->setVisible(!menuBar_->actions().isEmpty());
    const int menuHeight = !menuBar_->isHidden() ? menuBar_->sizeHint().height() : 0;

    // The place and size the program gave; the person's own moves come back through the events.
    const int16_t state = form_.WindowState();
    // The program's place and size are applied only in the normal state. The height adds the menu
    // bar, since ScaleHeight is the client area: ScaleHeight 3000 twips at 15 twips a pixel with a
    // 20-pixel bar gives 220 pixels. applied_ remembers what was last set, so the window is moved
    // only when the form's values change.
    if (state == forms::vbNormal) {
        const QRect wanted(Pixels(form_.Left(), twipsX_), Pixels(form_.Top(), twipsY_),
                           Pixels(form_.ScaleWidth(), twipsX_), Pixels(form_.ScaleHeight(), twipsY_) + menuHeight);
        if (wanted != applied_) {
            applied_ = wanted;
            resize(wanted.size());
            move(wanted.topLeft());
            // Fixed borders lock the size, so the person cannot resize the window.
            if (form_.BorderStyle() == forms::vbFixedSingle || form_.BorderStyle() == forms::vbFixedDialog ||
                form_.BorderStyle() == forms::vbFixedToolWindow)
                setFixedSize(wanted.size());
        }
    }
    // The bar and client area are laid out on every Sync, since the menu bar may have appeared or
    // vanished.
    menuBar_->setGeometry(0, 0, width(), menuHeight);
    client_->setGeometry(0, menuHeight, width(), std::max(0, height() - menuHeight));

    const bool shown = form_.Loaded() && form_.Visible();
    // A shown window is shown again when its state changed; placed_ marks that it has been shown,
    // after which its spontaneous moves and resizes count as the person's.
    if (shown && (!isVisible() || state != appliedState_)) {
        appliedState_ = state;
        if (state == forms::vbMinimized) showMinimized();
        else if (state == forms::vbMaximized) showMaximized();
        else showNormal();
        placed_ = true;
    } else if (!shown && isVisible()) {
        hide();
    }
    // Focus is pushed only to the active form and only when its active control changed since last
    // applied, so the person's own focus is not taken back on every Sync.
    if (shown && application.ActiveForm() == &form_ && form_.ActiveControl() != appliedFocus_) {
        appliedFocus_ = form_.ActiveControl();
        if (QWidget* focused = appliedFocus_ != nullptr ? WidgetOf(*appliedFocus_) : nullptr) focused->setFocus();
    }
    syncing_ = false;
}

void FormWindow::SyncContainer(forms::ControlContainer& container, QWidget* parent, double twipsX, double twipsY,
                               const std::string& formControl) {
    for (forms::Control* control : container.Controls()) {
        // Controls inside a hosted control carry the top form control's name, which is what the
        // focus handler looks up on the form.
        const std::string owner = formControl.empty() ? control->Name() : formControl;
        View& view = ViewFor(*control, parent, owner);
        view.Seen = true;
        SyncView(view, twipsX, twipsY);
        auto* extender = dynamic_cast<forms::ControlExtender*>(control);
        // Grids draw their own contents, so only other hosted controls have their sited controls
        // synced as child widgets.
        if (extender != nullptr && view.Widget != nullptr && dynamic_cast<GridView*>(view.Widget) == nullptr)
            SyncContainer(extender->Object(), view.Widget, twipsX, twipsY, owner);
    }
}

FormWindow::View& FormWindow::ViewFor(forms::Control& control, QWidget* parent, const std::string& formControl) {
    // Views are keyed by handle and reused, so each control's widget and connections are made
    // once.
    auto found = views_.find(control.hWnd());
    if (found != views_.end()) return found->second;
    View& view = views_[control.hWnd()];
    view.Control = &control;
    view.FormControl = formControl;
    const std::string name = control.Name();
    if (auto* menu = dynamic_cast<forms::Menu*>(&control)) {
        if (menu->ParentMenu() == nullptr) {
            view.Menu = menuBar_->addMenu(QString());
            view.Action = view.Menu->menuAction();
        } else {
            // A menu's items come after it (they are created with it as their parent).
            auto parentView = views_.find(menu->ParentMenu()->hWnd());
            // An item whose parent has no action gets no action and is not shown.
            if (parentView == views_.end() || parentView->second.Action == nullptr) return view;
            // The parent's submenu is made when its first item arrives.
            if (parentView->second.Menu == nullptr) {
                parentView->second.Menu = new QMenu(this);
                parentView->second.Action->setMenu(parentView->second.Menu);
            }
            view.Action = parentView->second.Menu->addAction(QString());
        }
        // The name is captured, not the control, and the form looks the control up by name when
        // the click is performed.
        connect(view.Action, &QAction::triggered, this, [this, name] {
            PostToForm([name](forms::Form& form) { form.PersonClick(name); });
        });
    } else if (dynamic_cast<forms::Label*>(&control) != nullptr) {
        view.Widget = new QLabel(parent);
    } else if (auto* text = dynamic_cast<forms::TextBox*>(&control)) {
        QWidget* widget = nullptr;
        if (text->MultiLine()) {
            auto* edit = new QPlainTextEdit(parent);
            // Capturing the view by reference holds because std::map nodes do not move; the widget
            // is deleted together with its view.
            connect(edit, &QPlainTextEdit::cursorPositionChanged, this, [this, &view] { TextSelectionChanged(view); });
            connect(edit, &QPlainTextEdit::selectionChanged, this, [this, &view] { TextSelectionChanged(view); });
            widget = edit;
        } else {
            auto* edit = new QLineEdit(parent);
            connect(edit, &QLineEdit::cursorPositionChanged, this, [this, &view] { TextSelectionChanged(view); });
            connect(edit, &QLineEdit::selectionChanged, this, [this, &view] { TextSelectionChanged(view); });
            widget = edit;
        }
        widget->installEventFilter(this);
        view.Widget = widget;
    } else if (dynamic_cast<forms::CommandButton*>(&control) != nullptr) {
        auto* button = new QPushButton(parent);
        // Focus does not make a button the default; only the form's Default does, through
        // setDefault in SyncView.
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [this, name] {
            PostToForm([name](forms::Form& form) { form.PersonClick(name); });
        });
        button->installEventFilter(this);
        view.Widget = button;
    } else if (dynamic_cast<suite::ProgressBar*>(&control) != nullptr) {
        auto* bar = new QProgressBar(parent);
        bar->setTextVisible(false);
        view.Widget = bar;
    } else if (auto* extender = dynamic_cast<forms::ControlExtender*>(&control)) {
        if (auto* grid = dynamic_cast<flexgrid::FlexGridControl*>(&extender->Object())) {
            auto* gridView = new GridView(grid->Grid(), [this](std::function<void()> input) {
                PostToForm([input = std::move(input)](forms::Form& form) {
                    // Grid input runs only while the form takes input.
                    if (form.TakesInput()) input();
                });
            }, parent);
            gridView->installEventFilter(this);
            // A control that shows a grid (the DataGrid) hands the keyboard to it: focusing the control
            // focuses the grid, so the window's active control takes keys from the first moment.
            if (parent != client_) parent->setFocusProxy(gridView);
            view.Widget = gridView;
        } else {
            view.Widget = new QWidget(parent);  // a hosted control shows the controls it sites
        }
    }
    // Widgets are named after their controls.
    if (view.Widget != nullptr) view.Widget->setObjectName(QString::fromStdString(name));
    return view;
}

void FormWindow::SyncView(View& view, double twipsX, double twipsY) {
    forms::Control& control = *view.Control;
    // Menu items have an action instead of a widget and are synced by SyncMenu alone.
    if (view.Action != nullptr) {
        SyncMenu(view);
        return;
    }
    QWidget* widget = view.Widget;
    if (widget == nullptr) return;
    widget->setGeometry(Pixels(control.Left(), twipsX), Pixels(control.Top(), twipsY), Pixels(control.Width(), twipsX),
                        Pixels(control.Height(), twipsY));
    widget->setVisible(control.Visible());
    widget->setEnabled(control.Enabled());
    widget->setToolTip(QString::fromStdString(control.ToolTipText()));
    if (auto* label = dynamic_cast<forms::Label*>(&control)) {
        auto* shown = static_cast<QLabel*>(widget);
        shown->setText(QString::fromStdString(label->Caption()));
        shown->setAlignment(AlignmentOf(label->Alignment()) | Qt::AlignTop);
        shown->setWordWrap(true);
        shown->setFont(ToQFont(*label->Font()));
    } else if (auto* text = dynamic_cast<forms::TextBox*>(&control)) {
        const QString wanted = Shown(text->Text());
        // The box's selection is converted to Qt positions and applied on every Sync, so the form
        // decides where the caret is.
        const int start = Units(wanted, text->SelStart());
        const int end = Units(wanted, text->SelStart() + text->SelLength());
        if (auto* line = dynamic_cast<QLineEdit*>(widget)) {
            // The text is replaced only when it differs, since setting it resets the caret and
            // scroll position.
            if (line->text() != wanted) line->setText(wanted);
            line->setReadOnly(text->Locked());
            line->setAlignment(AlignmentOf(text->Alignment()));
            line->setSelection(start, end - start);
            // An empty selection places the caret at its start explicitly.
            if (end == start) line->setCursorPosition(start);
        } else if (auto* edit = dynamic_cast<QPlainTextEdit*>(widget)) {
            if (edit->toPlainText() != wanted) edit->setPlainText(wanted);
            edit->setReadOnly(text->Locked());
            const int16_t bars = text->ScrollBars();
            // A horizontal bar turns line wrapping off; otherwise lines wrap at the widget's
            // width.
            edit->setHorizontalScrollBarPolicy(bars == forms::vbHorizontal || bars == forms::vbBoth ? Qt::ScrollBarAlwaysOn
                                                                                                      : Qt::ScrollBarAlwaysOff);
            edit->setVerticalScrollBarPolicy(bars == forms::vbVertical || bars == forms::vbBoth ? Qt::ScrollBarAlwaysOn
                                                                                                  : Qt::ScrollBarAlwaysOff);
            edit->setLineWrapMode(bars == forms::vbHorizontal || bars == forms::vbBoth ? QPlainTextEdit::NoWrap
                                                                                        : QPlainTextEdit::WidgetWidth);
            QTextCursor cursor = edit->textCursor();
            // The cursor is set only when it differs, so an unchanged selection leaves the widget
            // as it is.
            if (cursor.anchor() != start || cursor.position() != end) {
                cursor.setPosition(start);
                cursor.setPosition(end, QTextCursor::KeepAnchor);
                edit->setTextCursor(cursor);
            }
        }
        widget->setFont(ToQFont(*text->Font()));
        // Tab stops every few characters of the box's font, as a text box has them, not Qt's 80 pixels.
        if (auto* edit = dynamic_cast<QPlainTextEdit*>(widget))
            edit->setTabStopDistance(TabStopCharacters * QFontMetricsF(edit->font()).averageCharWidth());
    } else if (auto* button = dynamic_cast<forms::CommandButton*>(&control)) {
        auto* shown = static_cast<QPushButton*>(widget);
        shown->setText(QString::fromStdString(button->Caption()));
        shown->setDefault(button->Default());
        shown->setFont(ToQFont(*button->Font()));
    } else if (auto* progress = dynamic_cast<suite::ProgressBar*>(&control)) {
        auto* bar = static_cast<QProgressBar*>(widget);
        // A negative Max gives the range 0 to 0.
        bar->setRange(0, std::max(0, progress->Max()));
        bar->setValue(progress->Value());
    } else if (auto* gridView = dynamic_cast<GridView*>(widget)) {
        // The grid is scaled by the horizontal twips per pixel.
        gridView->Scale(twipsX);
        gridView->Sync();
    }
}

void FormWindow::SyncMenu(View& view) {
    auto& menu = static_cast<forms::Menu&>(*view.Control);
    // A caption of "-" makes the item a separator.
    const bool separator = menu.Caption() == "-";
    view.Action->setSeparator(separator);
    view.Action->setText(QString::fromStdString(menu.Caption()));
    view.Action->setVisible(menu.Visible());
    view.Action->setEnabled(menu.Enabled());
    // Once checkable, an item stays checkable when it is later unchecked.
    view.Action->setCheckable(menu.Checked() || view.Action->isCheckable());
    view.Action->setChecked(menu.Checked());
    // A submenu's title follows its item's caption.
    if (view.Menu != nullptr) view.Menu->setTitle(view.Action->text());
}

QWidget* FormWindow::WidgetOf(const forms::Control& control) const {
    auto found = views_.find(control.hWnd());
    return found == views_.end() ? nullptr : found->second.Widget;
}

GridView* FormWindow::ViewOf(const flexgrid::FlexGrid& grid) const {
    // Grids are found by a linear search comparing the grid object each view shows.
    for (const auto& [handle, view] : views_)
        if (auto* shown = dynamic_cast<GridView*>(view.Widget); shown != nullptr && shown->Grid().get() == &grid) return shown;
    return nullptr;
}

void FormWindow::closeEvent(QCloseEvent* event) {
    if (retired_) {
        event->accept();
        return;
    }
    // The close box is a close request: the form decides in QueryUnload and Unload.
    event->ignore();
    PostToForm([](forms::Form& form) { form.PersonClose(); });
}

void FormWindow::keyPressEvent(QKeyEvent* event) {
    const int16_t code = KeyCodeOf(event->key());
    // Only Enter and Esc pressed at window level go to the form, as the person's keys; every other
    // key gets Qt's handling.
    if (code != 13 && code != 27) {
        QWidget::keyPressEvent(event);
        return;
    }
    const int16_t shift = ShiftOf(event->modifiers());
    PostToForm([code, shift](forms::Form& form) { form.PersonKey(code, shift); });
}

void FormWindow::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    // Only the person's moves count: spontaneous, after the window was placed and in the normal
    // state; moves made by Sync are skipped. applied_ takes the new place, so the next Sync does
    // not move the window back. A window at x = 100 pixels with 15 twips a pixel gives Left 1500.
    if (syncing_ || !event->spontaneous() || !placed_ || form_.WindowState() != forms::vbNormal) return;
    const QPoint at = pos();
    applied_.moveTopLeft(at);
    const double left = at.x() * twipsX_, top = at.y() * twipsY_;
    PostToForm([left, top](forms::Form& form) {
        // The state is checked again when the input runs, since it may have changed since it was
        // posted.
        if (form.WindowState() == forms::vbNormal) form.Move(left, top, form.Width(), form.Height());
    });
}

void FormWindow::resizeEvent(QResizeEvent* event) {
    // The bar and client area follow every resize, including those Sync causes, before the
    // person's resizes are told apart.
    QWidget::resizeEvent(event);
    const int menuHeight = !menuBar_->isHidden() ? menuBar_->sizeHint().height() : 0;
    menuBar_->setGeometry(0, 0, width(), menuHeight);
    client_->setGeometry(0, menuHeight, width(), std::max(0, height() - menuHeight));
    if (syncing_ || !event->spontaneous() || !placed_ || form_.WindowState() != forms::vbNormal) return;
    applied_.setSize(size());
    // The client size sent to the form leaves out the menu bar.
    const double width = this->width() * twipsX_, height = std::max(0, this->height() - menuHeight) * twipsY_;
    PostToForm([width, height](forms::Form& form) {
        if (form.WindowState() == forms::vbNormal) form.ClientSize(width, height);
    });
}

void FormWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Activation outside Sync is posted whether or not the person caused it.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !syncing_) {
        PostToForm([](forms::Form& form) { form.PersonActivate(); });
        return;
    }
    if (event->type() != QEvent::WindowStateChange || syncing_ || !event->spontaneous()) return;
    const int16_t state = isMinimized() ? forms::vbMinimized : isMaximized() ? forms::vbMaximized : forms::vbNormal;
    // appliedState_ takes the person's state, so Sync does not apply it again.
    appliedState_ = state;
    PostToForm([state](forms::Form& form) { form.WindowState(state); });
}

bool FormWindow::eventFilter(QObject* watched, QEvent* event) {
    // The watched widget is found by a linear search over the views.
    for (auto& [handle, view] : views_) {
        if (view.Widget != watched) continue;
        if (event->type() == QEvent::FocusIn && !syncing_) {
            // The person moved the focus: the form's active control follows.
            const std::string name = view.FormControl;
            PostToForm([name](forms::Form& form) {
                forms::Control* control = form.FindControl(name);
                if (control != nullptr && control->CanFocus() && form.TakesInput()) form.FocusControl(*control);
            });
            // Returning false lets the widget take the focus as usual.
            return false;
        }
        if (event->type() == QEvent::KeyPress && dynamic_cast<forms::TextBox*>(view.Control) != nullptr)
            return TextKey(view, static_cast<QKeyEvent*>(event));
        return false;
    }
    return QWidget::eventFilter(watched, event);
}

// Typing and editing keys in a text box go to the form as the person's typing and keys, so the text
// box raises its Change events in order and a locked box stays as it is. Moving the caret and
// selecting stay with the widget; the selection is written back to the text box.
bool FormWindow::TextKey(View& view, QKeyEvent* event) {
    // Returning true swallows the key: the widget's text changes only when the next Sync copies
    // the form's result into it.
    const std::string name = view.Control->Name();
    const int16_t code = KeyCodeOf(event->key());
    const int16_t shift = ShiftOf(event->modifiers());
    if (IsTyping(event)) {
        PostToForm([name, typed = event->text().toStdString()](forms::Form& form) { form.PersonType(name, typed); });
        return true;
    }
    if (event->matches(QKeySequence::Paste)) {
        // The clipboard is read when the key is pressed, and its text is posted as typing.
        const std::string pasted = QApplication::clipboard()->text().toStdString();
        PostToForm([name, pasted](forms::Form& form) { form.PersonType(name, pasted); });
        return true;
    }
    if (event->matches(QKeySequence::Cut)) {
        auto* text = static_cast<forms::TextBox*>(view.Control);
        // Cut copies the box's selection now, then types empty text over it when the input runs.
        if (!text->Locked() && text->SelLength() > 0) QApplication::clipboard()->setText(QString::fromStdString(text->SelText()));
        PostToForm([name](forms::Form& form) { form.PersonType(name, {}); });
        return true;
    }
    if (code == 46) {  // Delete: the selection, or the character after the caret
        PostToForm([name](forms::Form& form) {
            auto* text = dynamic_cast<forms::TextBox*>(form.FindControl(name));
            if (text == nullptr || text->Locked()) return;
            // With no selection, one character after the caret is selected first, so the empty
            // typing removes it.
            if (text->SelLength() == 0) text->SelLength(1);
            form.PersonType(name, {});
        });
        return true;
    }
    if (code == 8 || code == 13 || code == 27) {  // Backspace, Enter, Esc
        PostToForm([code, shift](forms::Form& form) { form.PersonKey(code, shift); });
        return true;
    }
    // Undo and Redo are swallowed, so the widget cannot change the text outside the form.
    if (event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo)) return true;
    // Caret moves and selection keys stay with the widget; their result comes back through
    // TextSelectionChanged.
    return false;
}

void FormWindow::TextSelectionChanged(View& view) {
    // Changes made by Sync are not written back.
    if (syncing_) return;
    auto* text = static_cast<forms::TextBox*>(view.Control);
    int anchor = 0, position = 0;
    QString shown;
    if (auto* line = dynamic_cast<QLineEdit*>(view.Widget)) {
        shown = line->text();
        // A line edit gives only the selected range, so its direction is lost.
        anchor = line->hasSelectedText() ? line->selectionStart() : line->cursorPosition();
        position = line->hasSelectedText() ? line->selectionEnd() : anchor;
    } else if (auto* edit = dynamic_cast<QPlainTextEdit*>(view.Widget)) {
        shown = edit->toPlainText();
        anchor = edit->textCursor().anchor();
        position = edit->textCursor().position();
    }
    // Qt positions become character counts: selecting "b" in "a\nb" (units 2 to 3) gives
    // characters 3 to 4, so SelStart 3 and SelLength 1.
    const int32_t from = Characters(shown, std::min(anchor, position));
    const int32_t to = Characters(shown, std::max(anchor, position));
    text->SelStart(from);
    text->SelLength(to - from);
}

}  // namespace orvex::desktop
