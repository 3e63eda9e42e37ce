/*
 * Converts between a drop-down list's text and its items. Parse splits at unescaped bars and reads
 * a leading #key; part. Build joins items back without escaping anything, so keys and texts must
 * already have passed through Escape for Parse to read them back unchanged.
 */
#include "platform/flexgrid/ComboList.h"

#include "platform/runtime/BackslashCodec.h"

namespace orvex::flexgrid::ComboList {

// A trailing backslash has nothing to take and stays as itself. "#k" alone gives key k with empty
// text, "a|" gives items a and an empty one, and an empty list gives no items.
std::vector<Item> Parse(std::string_view list) {
    std::vector<Item> items;
    if (list.empty()) return items;
    Item item;
    std::string* target = &item.Text;
    bool atStart = true;
    for (size_t i = 0; i < list.size(); ++i) {
        const char c = list[i];
        if (c == '\\' && i + 1 < list.size()) {
            *target += list[++i];
        } else if (c == '|') {
            items.push_back(std::move(item));
            item = Item{};
            target = &item.Text;
            atStart = true;
            continue;
        } else if (c == '#' && atStart) {
            item.HasKey = true;
            target = &item.Key;
        } else if (c == ';' && item.HasKey && target == &item.Key) {
            target = &item.Text;
        } else {
            *target += c;
        }
        atStart = false;
    }
    items.push_back(std::move(item));
    return items;
}

std::string Escape(std::string_view text) {
    // The list's separators written escaped stand for themselves, as Parse reads any escaped character.
    static constexpr runtime::BackslashCodec Separators{"\\|;#", "\\|;#"};
    return Separators.Escape(text);
}

std::string Build(const std::vector<Item>& items) {
    std::string list;
    for (size_t i = 0; i < items.size(); ++i) {
        if (i > 0) list += '|';
        if (items[i].HasKey) list += "#" + items[i].Key + ";";
        list += items[i].Text;
    }
    return list;
}

}  // namespace orvex::flexgrid::ComboList
