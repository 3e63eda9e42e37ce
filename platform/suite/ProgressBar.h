#pragma once
#include <cstdint>
#include <string>

#include "platform/forms/Control.h"
#include "platform/runtime/StdFont.h"

namespace orvex::forms {
class CommandButton;
}

namespace orvex::suite {

// A progress bar on a form: a value counted from 0 up to a maximum, a text, and the percentage shown
// beside the text. Start begins a count: it sets the maximum, puts the value back to 0, shows the bar
// and enables the button with which the person can stop the work being counted (the button's own
// click handler does the stopping). It never takes the focus.
class ProgressBar : public forms::Control {
public:
    ProgressBar(forms::ControlContainer& container, std::string name);

    // A negative total raises 380.
    void Start(int32_t total, forms::CommandButton* cancelButton = nullptr);
    forms::CommandButton* CancelButton() const { return cancelButton_; }

    int32_t Value() const { return value_; }
    // A value below 0 or above Max raises 380.
    void Value(int32_t value);
    int32_t Max() const { return max_; }
    // A negative maximum raises 380; a value above the new maximum comes down to it.
    void Max(int32_t max);
    // Value as a whole percentage of Max (0 while Max is 0), rounded down.
    int32_t Percentage() const;

    const std::string& Text() const { return text_; }
    void Text(std::string text) { text_ = std::move(text); }
    bool ShowPercentage() const { return showPercentage_; }
    void ShowPercentage(bool show) { showPercentage_ = show; }
    // What the bar shows: the text, then the percentage when it is shown ("Loading 45%").
    std::string DisplayText() const;

    // Look: OLE colours, the text's alignment (0 left, 1 right, 2 centre, else 380) and font.
    uint32_t BackColor() const { return backColor_; }
    void BackColor(uint32_t color) { backColor_ = color; }
    uint32_t ForeColor() const { return foreColor_; }
    void ForeColor(uint32_t color) { foreColor_ = color; }
    uint32_t TextColor() const { return textColor_; }
    void TextColor(uint32_t color) { textColor_ = color; }
    int16_t Alignment() const { return alignment_; }
    void Alignment(int16_t alignment);
    const runtime::StdFontPtr& Font() const { return font_; }
    void Font(runtime::StdFontPtr font) { font_ = std::move(font); }

    bool AcceptsFocus() const override { return false; }

private:
    forms::CommandButton* cancelButton_ = nullptr;
    int32_t value_ = 0;
    int32_t max_ = 100;
    std::string text_;
    bool showPercentage_ = true;
    uint32_t backColor_ = 0x8000000Fu;
    uint32_t foreColor_ = 0x00FF00u;
    uint32_t textColor_ = 0x80000012u;
    int16_t alignment_ = 2;
    runtime::StdFontPtr font_ = std::make_shared<runtime::StdFont>();
};

}  // namespace orvex::suite
