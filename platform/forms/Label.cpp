/*
 * Builds labels and checks an alignment before storing it.
 */
#include "platform/forms/Label.h"

#include "platform/runtime/Error.h"

namespace orvex::forms {

Label::Label(ControlContainer& container, std::string name, std::string caption)
    : Control(container, std::move(name)), caption_(std::move(caption)) {}

// A value outside that range raises 380 and keeps the old alignment.
void Label::Alignment(int16_t alignment) {
    if (alignment < vbLeftJustify || alignment > vbCenter) runtime::Raise(runtime::err::InvalidPropertyValue);
    alignment_ = alignment;
}

}  // namespace orvex::forms
