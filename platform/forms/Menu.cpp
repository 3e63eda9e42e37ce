/*
 * Builds menu items and lets the person click one.
 */
#include "platform/forms/Menu.h"

namespace orvex::forms {

Menu::Menu(ControlContainer& container, std::string name, std::string caption, Menu* parent)
    : Control(container, std::move(name)), caption_(std::move(caption)), parent_(parent) {}

// Walks up the parent chain from this menu; a hidden or disabled menu anywhere on it drops the
// click without raising OnClick.
void Menu::PersonClick() {
    for (const Menu* menu = this; menu != nullptr; menu = menu->parent_)
        if (!menu->Visible() || !menu->Enabled()) return;
    Raise(OnClick);
}

}  // namespace orvex::forms
