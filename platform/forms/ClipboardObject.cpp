#include "platform/forms/ClipboardObject.h"

namespace orvex::forms {

std::string ClipboardObject::GetText(int32_t format) const {
    auto found = texts_.find(format);
    return found == texts_.end() ? std::string() : found->second;
}

}  // namespace orvex::forms
