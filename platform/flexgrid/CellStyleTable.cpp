/*
 * Interns cell styles: Intern looks a style up in index_ by value, using the hash and equality
 * defined here, and appends it to styles_ only when it is absent, so an index keeps naming the
 * same style until Clear. Clear leaves only the empty style, at index 0, and the constructor
 * starts from that state.
 */
#include "platform/flexgrid/CellStyleTable.h"

#include <functional>
#include <string>

namespace orvex::flexgrid {
namespace {

size_t Mix(size_t seed, size_t value) {
    // Folds one value into the running hash; the shifted seed makes the result depend on the order
    // in which values are folded in.
    return seed ^ (value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}

}  // namespace

bool operator==(const CellStyle& a, const CellStyle& b) {
    return a.BackColor == b.BackColor && a.ForeColor == b.ForeColor && a.Font == b.Font &&
           a.Alignment == b.Alignment && a.TextStyle == b.TextStyle && a.Picture == b.Picture &&
           a.PictureAlignment == b.PictureAlignment && a.Checked == b.Checked &&
           a.FloodPercent == b.FloodPercent && a.FloodColor == b.FloodColor && a.Data.Raw() == b.Data.Raw();
}

size_t CellStyleTable::Hash::operator()(const CellStyle& style) const {
    // The hash leaves out PictureAlignment and the flood settings, so more styles can share a
    // hash, while operator== still decides which styles are equal.
    size_t h = std::hash<int64_t>()(style.BackColor.value_or(-1));
    h = Mix(h, std::hash<int64_t>()(style.ForeColor.value_or(-1)));
    h = Mix(h, style.Font ? std::hash<std::string>()(style.Font->Name) ^ std::hash<double>()(style.Font->Size) : 0);
    h = Mix(h, static_cast<size_t>(style.Alignment * 31 + style.Checked * 7 + style.TextStyle));
    h = Mix(h, std::hash<const void*>()(style.Picture.get()));
    h = Mix(h, style.Data.Raw().index());
    if (const auto* text = style.Data.Get<std::string>()) h = Mix(h, std::hash<std::string>()(*text));
    return h;
}

CellStyleTable::CellStyleTable() { Clear(); }

uint32_t CellStyleTable::Intern(const CellStyle& style) {
    auto found = index_.find(style);
    if (found != index_.end()) return found->second;
    // A new style's index is the position it takes in styles_, and index_ keeps its own copy of
    // the style as the key.
    const auto index = static_cast<uint32_t>(styles_.size());
    styles_.push_back(style);
    index_.emplace(style, index);
    return index;
}

void CellStyleTable::Clear() {
    styles_.assign(1, CellStyle{});
    index_.clear();
    index_.emplace(CellStyle{}, Default);
}

}  // namespace orvex::flexgrid
