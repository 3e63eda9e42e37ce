#pragma once
#include <functional>
#include <string>

#include "platform/forms/Control.h"
#include "platform/runtime/StdFont.h"

namespace orvex::forms {

// A push button. Default: Enter presses it; Cancel: Esc presses it (one of each per form: setting
// it on one button clears it on the others). Setting Value to true clicks it from code.
class CommandButton : public Control {
public:
    CommandButton(ControlContainer& container, std::string name, std::string caption = {});

    const std::string& Caption() const { return caption_; }
    void Caption(std::string caption) { caption_ = std::move(caption); }
    bool Default() const { return default_; }
    void Default(bool value);
    bool Cancel() const { return cancel_; }
    void Cancel(bool value);
    const runtime::StdFontPtr& Font() const { return font_; }
    void Font(runtime::StdFontPtr font) { font_ = std::move(font); }
    void Value(bool pressed);

    std::function<void()> OnClick;

    void PersonClick() override { Raise(OnClick); }
    bool PersonKey(int16_t keyCode, int16_t shift) override;

private:
    std::string caption_;
    bool default_ = false;
    bool cancel_ = false;
    runtime::StdFontPtr font_ = std::make_shared<runtime::StdFont>();
};

}  // namespace orvex::forms
