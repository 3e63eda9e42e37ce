#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/runtime/Object.h"
#include "platform/runtime/Strings.h"
#include "platform/runtime/Variant.h"

namespace orvex::runtime {

// The scripting dictionary: text keys, each with an item, kept in the order of adding. Keys compare
// exactly (binary, the default) or without letter case (text compare).
class Dictionary : public Object {
public:
    explicit Dictionary(VbCompareMethod compareMode = vbBinaryCompare) : compareMode_(compareMode) {}

    // Error 457 when the key is already there.
    void Add(const std::string& key, Variant item);
    bool Exists(std::string_view key) const;
    int32_t Count() const { return static_cast<int32_t>(keys_.size()); }
    // Keys and items in the order of adding.
    const std::vector<std::string>& Keys() const { return keys_; }
    const std::vector<Variant>& Items() const { return items_; }
    // The item of a key. As the scripting dictionary does, reading a key that is not there adds it
    // with an Empty item; assigning to it sets the item.
    Variant& Item(const std::string& key);
    // Error 5 when the key is not there.
    void Remove(std::string_view key);
    void RemoveAll();
    VbCompareMethod CompareMode() const { return compareMode_; }

private:
    std::string Folded(std::string_view key) const;
    void Reindex();

    VbCompareMethod compareMode_;
    std::vector<std::string> keys_;
    std::vector<Variant> items_;
    std::unordered_map<std::string, size_t> positions_;  // folded key -> position
};

}  // namespace orvex::runtime
