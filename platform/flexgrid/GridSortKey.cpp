/*
 * Turns cell texts into sort keys once per sort and ranks them: Of converts a text under a sort
 * setting, Compare orders two keys ascending, and Descending tells the caller when to reverse that
 * order.
 */
#include "platform/flexgrid/GridSortKey.h"

#include "platform/flexgrid/FlexGridTypes.h"
#include "platform/flexgrid/GridValues.h"
#include "platform/runtime/Strings.h"

namespace orvex::flexgrid {

GridSortKey GridSortKey::Of(std::string_view text, int32_t setting) {
    GridSortKey key;
    switch (setting) {
        case flexSortNumericAscending:
        case flexSortNumericDescending:
            // Every key here is a number, since CellNumber reads text it cannot parse as 0.
            key.Number = CellNumber(text);
            key.IsNumber = true;
            break;
        case flexSortStringAscending:
        case flexSortStringDescending:
            key.Text = text;
            break;
        case flexSortGenericAscending:
        case flexSortGenericDescending:
            // Only numeric text becomes a number: "12" gives 12, while "abc" gives text "ABC".
            if (auto value = CellVariant(text); value.IsNumber()) {
                key.Number = *value.Get<double>();
                key.IsNumber = true;
                break;
            }
            key.Text = runtime::UCase(text);
            break;
        // Any setting not listed above, the no-case string ones among them, compares upper-cased
        // text.
        default:
            key.Text = runtime::UCase(text);
            break;
    }
    return key;
}

int GridSortKey::Compare(const GridSortKey& a, const GridSortKey& b) {
    // A number key always ranks before a text key, so "5" sorts ahead of "apple".
    if (a.IsNumber != b.IsNumber) return a.IsNumber ? -1 : 1;
    if (a.IsNumber) return a.Number < b.Number ? -1 : a.Number > b.Number ? 1 : 0;
    const int cmp = a.Text.compare(b.Text);
    return cmp < 0 ? -1 : cmp > 0 ? 1 : 0;
}

bool GridSortKey::Descending(int32_t setting) {
    return setting == flexSortGenericDescending || setting == flexSortNumericDescending ||
           setting == flexSortStringNoCaseDescending || setting == flexSortStringDescending;
}

}  // namespace orvex::flexgrid
