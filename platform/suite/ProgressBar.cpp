/*
 * Holds the count, the text and the look of a progress bar for the form to draw. Every setter that
 * takes a range runs it through Check, which raises the invalid-property-value error and leaves
 * the field as it was. Start is the usual way in: it resets the count and shows the bar.
 */
#include "platform/suite/ProgressBar.h"

#include "platform/forms/CommandButton.h"
#include "platform/runtime/Error.h"

namespace orvex::suite {
namespace {

void Check(bool valid) {
    if (!valid) runtime::Raise(runtime::err::InvalidPropertyValue);
}

}  // namespace

ProgressBar::ProgressBar(forms::ControlContainer& container, std::string name)
    : forms::Control(container, std::move(name)) {}

void ProgressBar::Start(int32_t total, forms::CommandButton* cancelButton) {
    Check(total >= 0);
    max_ = total;
    value_ = 0;
    // The button is only pointed to, not owned; passing nullptr clears an earlier button and
    // enables nothing.
    cancelButton_ = cancelButton;
    if (cancelButton_ != nullptr) cancelButton_->Enabled(true);
    Visible(true);
}

void ProgressBar::Value(int32_t value) {
    Check(value >= 0 && value <= max_);
    value_ = value;
}

void ProgressBar::Max(int32_t max) {
    Check(max >= 0);
    max_ = max;
    // Lowering the maximum pulls the value down with it, so Value never exceeds Max.
    if (value_ > max_) value_ = max_;
}

int32_t ProgressBar::Percentage() const {
    // Multiplying in 64 bits keeps value_ * 100 from overflowing near the int32 limit. Example: 45
    // of 200 gives 4500 / 200 = 22.
    return max_ == 0 ? 0 : static_cast<int32_t>(int64_t{value_} * 100 / max_);
}

std::string ProgressBar::DisplayText() const {
    if (!showPercentage_) return text_;
    std::string percentage = std::to_string(Percentage()) + "%";
    return text_.empty() ? percentage : text_ + " " + percentage;
}

void ProgressBar::Alignment(int16_t alignment) {
    Check(alignment >= 0 && alignment <= 2);
    alignment_ = alignment;
}

}  // namespace orvex::suite
