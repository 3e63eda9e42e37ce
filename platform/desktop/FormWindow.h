#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include <QWidget>

#include "platform/desktop/GridView.h"
#include "platform/forms/Form.h"

class QAction;
class QMenu;
class QMenuBar;

namespace orvex::forms {
class Application;
class ControlContainer;
}  // namespace orvex::forms

namespace orvex::desktop {

// A form on screen: a top-level window with its caption, place and size from the form's twips and the
// screen's twips per pixel, its menu bar, and its controls as child widgets (labels, text boxes,
// command buttons, progress bars, grids, and hosted controls with the controls they site). What the
// program changes shows at the next Sync; what the person does is posted as the person's input
// (PersonClick, PersonType, PersonKey, PersonClose, the grid's user input), which the form performs
// only while it takes input.
class FormWindow : public QWidget {
public:
    FormWindow(forms::Form& form, PostInput post);
    ~FormWindow() override;

    forms::Form& Form() const { return form_; }
    // Follows the form and its controls.
    void Sync(forms::Application& application);
    // The widget that shows a control (nullptr when none does), and the view of a grid.
    QWidget* WidgetOf(const forms::Control& control) const;
    GridView* ViewOf(const flexgrid::FlexGrid& grid) const;
    // Lets the window close for good (the form was unloaded or hidden by the program).
    void Retire();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct View {
        forms::Control* Control = nullptr;
        QWidget* Widget = nullptr;
        QAction* Action = nullptr;     // a menu item
        QMenu* Menu = nullptr;         // the menu a menu item opens, when it has items
        std::string FormControl;       // the name on the form of the control it belongs to
        bool Seen = false;
    };
    void SyncContainer(forms::ControlContainer& container, QWidget* parent, double twipsX, double twipsY,
                       const std::string& formControl);
    View& ViewFor(forms::Control& control, QWidget* parent, const std::string& formControl);
    void SyncView(View& view, double twipsX, double twipsY);
    void SyncMenu(View& view);
    void PostToForm(std::function<void(forms::Form&)> input);
    bool TextKey(View& view, QKeyEvent* event);
    void TextSelectionChanged(View& view);

    forms::Form& form_;
    std::weak_ptr<forms::Form> alive_;
    PostInput post_;
    QMenuBar* menuBar_;
    QWidget* client_;
    std::map<forms::HWND, View> views_;
    bool syncing_ = false;
    bool retired_ = false;
    bool placed_ = false;
    QRect applied_;                    // the frame place and client size last taken from the form
    runtime::StdPicturePtr appliedIcon_;  // the form's icon the window last took
    int16_t appliedState_ = -1;
    forms::Control* appliedFocus_ = nullptr;
    double twipsX_ = 15, twipsY_ = 15;
};

}  // namespace orvex::desktop
