#pragma once
#include <functional>
#include <string>

#include "platform/forms/Control.h"

namespace orvex::forms {

// A menu item: a top-level menu of the form's menu bar (no parent) or an item under another menu.
// The person can click it only while it and every menu above it are visible and enabled.
class Menu : public Control {
public:
    Menu(ControlContainer& container, std::string name, std::string caption, Menu* parent = nullptr);

    const std::string& Caption() const { return caption_; }
    void Caption(std::string caption) { caption_ = std::move(caption); }
    bool Checked() const { return checked_; }
    void Checked(bool checked) { checked_ = checked; }
    Menu* ParentMenu() const { return parent_; }

    std::function<void()> OnClick;

    bool AcceptsFocus() const override { return false; }
    void PersonClick() override;

private:
    std::string caption_;
    bool checked_ = false;
    Menu* parent_;
};

}  // namespace orvex::forms
