#pragma once
#include <string>

#include "platform/forms/Constants.h"
#include "platform/forms/Control.h"
#include "platform/runtime/StdFont.h"

namespace orvex::forms {

// A label: a caption with its alignment and font. It never takes the focus.
class Label : public Control {
public:
    Label(ControlContainer& container, std::string name, std::string caption = {});

    const std::string& Caption() const { return caption_; }
    void Caption(std::string caption) { caption_ = std::move(caption); }
    int16_t Alignment() const { return alignment_; }
    void Alignment(int16_t alignment);  // vbLeftJustify, vbRightJustify or vbCenter, else 380
    const runtime::StdFontPtr& Font() const { return font_; }
    void Font(runtime::StdFontPtr font) { font_ = std::move(font); }

    bool AcceptsFocus() const override { return false; }

private:
    std::string caption_;
    int16_t alignment_ = vbLeftJustify;
    runtime::StdFontPtr font_ = std::make_shared<runtime::StdFont>();
};

}  // namespace orvex::forms
