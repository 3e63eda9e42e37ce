#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace orvex::flexgrid {

// The text form of a drop-down list (ColComboList, ComboList): items separated by "|"; an item
// "#key;text" carries a key; the columns of a multi-column item are separated by TAB. Inside keys
// and texts a backslash takes the next character literally, so "\|", "\;", "\#" and "\\" stand
// for those characters in field contents.
namespace ComboList {

struct Item {
    std::string Key;   // empty for an item without a key
    std::string Text;  // columns joined by TAB
    bool HasKey = false;
};

std::vector<Item> Parse(std::string_view list);
// Escapes the list's separators in a key or a column's text.
std::string Escape(std::string_view text);
std::string Build(const std::vector<Item>& items);

}  // namespace ComboList
}  // namespace orvex::flexgrid
