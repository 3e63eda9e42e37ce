/*
 * Keeps keys and items in two parallel vectors in the order of adding, plus a hash map from each
 * folded key to its position for lookup. Every change to the vectors must keep that map in step.
 */
#include "platform/runtime/Dictionary.h"

#include "platform/runtime/Error.h"

namespace orvex::runtime {

std::string Dictionary::Folded(std::string_view key) const {
    // Under text compare keys fold through UCase, so "abc" and "ABC" share one entry, and the key
    // keeps its first spelling.
    return compareMode_ == vbTextCompare ? UCase(key) : std::string(key);
}

void Dictionary::Reindex() {
    positions_.clear();
    for (size_t i = 0; i < keys_.size(); ++i) positions_.emplace(Folded(keys_[i]), i);
}

void Dictionary::Add(const std::string& key, Variant item) {
    // The map entry goes in first, so a duplicate key raises before either vector changes.
    if (!positions_.emplace(Folded(key), keys_.size()).second) Raise(err::KeyAlreadyAssociated);
    keys_.push_back(key);
    items_.push_back(std::move(item));
}

bool Dictionary::Exists(std::string_view key) const { return positions_.contains(Folded(key)); }

Variant& Dictionary::Item(const std::string& key) {
    auto found = positions_.find(Folded(key));
    if (found != positions_.end()) return items_[found->second];
    Add(key, Variant());
    return items_.back();
}

void Dictionary::Remove(std::string_view key) {
    auto found = positions_.find(Folded(key));
    if (found == positions_.end()) Raise(err::InvalidProcedureCall);
    size_t at = found->second;
    keys_.erase(keys_.begin() + static_cast<std::ptrdiff_t>(at));
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(at));
    // Erasing shifts every later position down by one, so the whole map is rebuilt.
    Reindex();
}

void Dictionary::RemoveAll() {
    keys_.clear();
    items_.clear();
    positions_.clear();
}

}  // namespace orvex::runtime
