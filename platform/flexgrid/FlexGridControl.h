#pragma once
#include <memory>
#include <string>

#include "platform/flexgrid/FlexGrid.h"
#include "platform/forms/UserControl.h"

namespace orvex::flexgrid {

// A grid placed on a form or user control. The container keeps its position, size, visible and
// enabled states, tool tip and focus (its extender), and the person's clicks, keys and typing
// reach the grid through it. The grid lives as long as any holder keeps it.
class FlexGridControl : public forms::UserControl, private FlexGridHost {
public:
    FlexGridControl(forms::ControlContainer& container, std::string name);
    ~FlexGridControl() override;

    const FlexGridPtr& Grid() const { return grid_; }

    // The person's input through the extender: a click on the current cell, typing into it, a key.
    void PersonClick() override;
    void PersonType(const std::string& text) override;
    bool PersonKey(int16_t keyCode, int16_t shift) override;

private:
    double HostLeft() const override;
    double HostTop() const override;
    double HostWidth() const override;
    double HostHeight() const override;
    void HostMove(double left, double top, double width, double height) override;
    void HostSetFocus() override;
    bool HostHasFocus() const override;
    bool HostEnabled() const override;
    void HostEnabled(bool enabled) override;
    bool HostVisible() const override;
    void HostVisible(bool visible) override;
    std::string HostToolTipText() const override;
    void HostToolTipText(std::string text) override;
    void HostRefresh() override;

    FlexGridPtr grid_;
};

// Registers the grid's class names "VSFlexGrid.VSFlexGridADO" and "VSFlex7Ctl.VSFlexGrid" with the
// forms layer: CreateObject gives a FlexGrid, CreateControl a FlexGridControl. Programs that use
// the grid have them registered before main runs; calling it again does no harm.
void RegisterFlexGridClasses();

}  // namespace orvex::flexgrid
