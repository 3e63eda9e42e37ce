#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "platform/forms/Constants.h"
#include "platform/forms/Control.h"
#include "platform/runtime/StdFont.h"

namespace orvex::forms {

// A text box. Every change of Text, by code or by the person, raises OnChange (setting the same text
// again changes nothing and raises nothing). Selections count characters, not bytes. Setting Text puts
// the caret at the start. A locked box ignores the person's typing; code may still change it.
class TextBox : public Control {
public:
    TextBox(ControlContainer& container, std::string name, std::string text = {});

    const std::string& Text() const { return text_; }
    void Text(std::string text);
    bool Locked() const { return locked_; }
    void Locked(bool locked) { locked_ = locked; }
    bool MultiLine() const { return multiLine_; }
    void MultiLine(bool multiLine) { multiLine_ = multiLine; }
    int16_t ScrollBars() const { return scrollBars_; }
    void ScrollBars(int16_t scrollBars);  // vbSBNone to vbBoth, else 380
    int16_t Alignment() const { return alignment_; }
    void Alignment(int16_t alignment);
    const runtime::StdFontPtr& Font() const { return font_; }
    void Font(runtime::StdFontPtr font) { font_ = std::move(font); }

    // Caret and selection in characters. A start beyond the text goes to its end, a length beyond the
    // text ends at its end; a negative value fails with 380.
    int32_t SelStart() const { return selStart_; }
    void SelStart(int32_t start);
    int32_t SelLength() const { return selLength_; }
    void SelLength(int32_t length);
    std::string SelText() const;
    // Replaces the selection, leaving the caret after the new text; with the caret at the end it appends,
    // in time that does not grow with the text already there.
    void SelText(const std::string& text);

    std::function<void()> OnChange;

    // Typing replaces the selection; Backspace deletes before the caret (or the selection).
    void PersonType(const std::string& text) override;
    bool PersonKey(int16_t keyCode, int16_t shift) override;

private:
    std::string text_;
    int32_t characters_ = 0;  // of text_
    bool locked_ = false;
    bool multiLine_ = false;
    int16_t scrollBars_ = vbSBNone;
    int16_t alignment_ = vbLeftJustify;
    runtime::StdFontPtr font_ = std::make_shared<runtime::StdFont>();
    int32_t selStart_ = 0;
    int32_t selLength_ = 0;
};

}  // namespace orvex::forms
