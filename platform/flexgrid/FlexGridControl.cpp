/*
 * Joins a FlexGrid to the forms layer. The constructor creates the grid, which is held through a
 * shared pointer, and sets this control as the grid's host; the destructor removes itself as host
 * again. The person's clicks, typing and keys are passed on to the grid's User* methods. The
 * grid's Host* queries for position, focus, enabled and visible state, tool tip and refresh are
 * answered from the control's extender. RegisterFlexGridClasses installs the same two factories
 * under each of the two class names.
 */
#include "platform/flexgrid/FlexGridControl.h"

#include "platform/forms/ClassRegistry.h"
#include "platform/forms/Form.h"

namespace orvex::flexgrid {

FlexGridControl::FlexGridControl(forms::ControlContainer& container, std::string name)
    : forms::UserControl(container, std::move(name), 4800, 3600), grid_(std::make_shared<FlexGrid>()) {
    grid_->Host(this);
}

// Grid() hands out the shared pointer, so the grid can outlive this control. Clearing the host
// first keeps the grid from calling back into a destroyed control.
FlexGridControl::~FlexGridControl() { grid_->Host(nullptr); }

void FlexGridControl::PersonClick() {
    FlexGrid& grid = *grid_;
    // With no current cell the click is dropped. Otherwise it is simulated at the centre of the
    // current cell, so it goes through the grid's own hit testing.
    if (grid.Row() < 0 || grid.Col() < 0) return;
    const auto [x, y] = grid.CellCenter(grid.Row(), grid.Col());
    grid.UserClick(x, y);
}

void FlexGridControl::PersonType(const std::string& text) { grid_->UserType(text); }

bool FlexGridControl::PersonKey(int16_t keyCode, int16_t shift) {
    grid_->UserKey(keyCode, shift);
    // Always reports the key as handled, whatever the grid did with it.
    return true;
}

double FlexGridControl::HostLeft() const { return Extender().Left(); }
double FlexGridControl::HostTop() const { return Extender().Top(); }
double FlexGridControl::HostWidth() const { return Extender().Width(); }
double FlexGridControl::HostHeight() const { return Extender().Height(); }

void FlexGridControl::HostMove(double left, double top, double width, double height) {
    Extender().Move(left, top, width, height);
}

void FlexGridControl::HostSetFocus() { Extender().SetFocus(); }

bool FlexGridControl::HostHasFocus() const {
    forms::Form* form = Extender().Parent();
    // Focus counts only when the form's active control is this control's extender. A control with
    // no parent form never has focus.
    return form != nullptr && form->ActiveControl() == &Extender();
}

bool FlexGridControl::HostEnabled() const { return Extender().Enabled(); }
void FlexGridControl::HostEnabled(bool enabled) { Extender().Enabled(enabled); }
bool FlexGridControl::HostVisible() const { return Extender().Visible(); }
void FlexGridControl::HostVisible(bool visible) { Extender().Visible(visible); }
std::string FlexGridControl::HostToolTipText() const { return Extender().ToolTipText(); }
void FlexGridControl::HostToolTipText(std::string text) { Extender().ToolTipText(std::move(text)); }
void FlexGridControl::HostRefresh() { Refresh(); }

void RegisterFlexGridClasses() {
    // Both names get identical factories, so each one creates the same grid and the same control.
    for (const char* name : {"VSFlexGrid.VSFlexGridADO", "VSFlex7Ctl.VSFlexGrid"}) {
        forms::RegisterClass(name, [] { return std::make_shared<FlexGrid>(); });
        forms::RegisterControlClass(name, [](forms::ControlContainer& container, const std::string& controlName) {
            return std::make_shared<FlexGridControl>(container, controlName);
        });
    }
}

}  // namespace orvex::flexgrid
