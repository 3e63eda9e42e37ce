/*
 * Keeps the items in one vector in collection order. PositionOf turns a text into the position of
 * its case-folded key, and anything else into a position counted from 1. Add, Item and Remove all
 * go through PositionOf.
 */
#include "platform/runtime/Collection.h"

#include "platform/runtime/Conversions.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Strings.h"

namespace orvex::runtime {

size_t Collection::PositionOf(const Variant& indexOrKey) const {
    if (const std::string* key = indexOrKey.Get<std::string>()) {
        std::string folded = UCase(*key);
        for (size_t i = 0; i < entries_.size(); ++i)
            if (entries_[i].FoldedKey == folded) return i;
        // A text never falls back to a position, even when it reads as a number.
        Raise(err::InvalidProcedureCall);
    }
    int32_t index = CLng(indexOrKey);
    if (index < 1 || index > Count()) Raise(err::SubscriptOutOfRange);
    return static_cast<size_t>(index - 1);
}

void Collection::Add(Variant item, std::optional<std::string> key, const Variant& before, const Variant& after) {
    if (!before.IsMissing() && !after.IsMissing()) Raise(err::InvalidProcedureCall);
    std::optional<std::string> folded;
    if (key) {
        if (key->empty()) Raise(err::InvalidProcedureCall);
        folded = UCase(*key);
        for (const Entry& entry : entries_)
            if (entry.FoldedKey == folded) Raise(err::KeyAlreadyAssociated);
    }
    // Positions are resolved before inserting. With A, B, C, adding X after 1 gives at 1, so A, X,
    // B, C; after 3 appends.
    size_t at = !before.IsMissing() ? PositionOf(before) : !after.IsMissing() ? PositionOf(after) + 1 : entries_.size();
    entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(at), Entry{std::move(item), std::move(folded)});
}

const Variant& Collection::Item(const Variant& indexOrKey) const { return entries_[PositionOf(indexOrKey)].Value; }

void Collection::Remove(const Variant& indexOrKey) {
    // Later items move down by one position.
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(PositionOf(indexOrKey)));
}

}  // namespace orvex::runtime
