/*
 * Keeps clipboard texts by format number, either in its own map or in a store set from outside,
 * which then takes every call instead of the map.
 */
#include "platform/forms/ClipboardObject.h"

namespace orvex::forms {

void ClipboardObject::Clear() {
    if (store_) store_->Clear();
    else texts_.clear();
}

void ClipboardObject::SetText(std::string text, int32_t format) {
    if (store_) store_->SetText(format, text);
    else texts_[format] = std::move(text);
}

std::string ClipboardObject::GetText(int32_t format) const {
    // A format the store lacks reads as the empty text, as a missing map entry does.
    if (store_) return store_->GetText(format).value_or(std::string());
    auto found = texts_.find(format);
    return found == texts_.end() ? std::string() : found->second;
}

bool ClipboardObject::GetFormat(int32_t format) const {
    // Tells whether a text of the format exists, even an empty one.
    return store_ ? store_->GetText(format).has_value() : texts_.contains(format);
}

}  // namespace orvex::forms
