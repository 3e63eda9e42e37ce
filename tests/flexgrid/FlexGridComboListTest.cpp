/*
 * Checks how FlexGrid builds a combo list from a recordset. Items are separated by |, key and text
 * by ;, columns by a tab, and keys are marked by #; |, ;, # and backslash inside fields get a
 * backslash before them. It also checks that ComboList::Parse gives the fields back and that a
 * keyed column shows the text for its stored key.
 */
#include <gtest/gtest.h>

#include "platform/ado/MemoryCursor.h"
#include "platform/ado/Recordset.h"
#include "platform/flexgrid/ComboList.h"
#include "platform/flexgrid/FlexGrid.h"

namespace orvex::flexgrid {
namespace {

using runtime::Variant;

// Three rows whose names hold every separator and the escape character, plus a Null city, which
// the two-field case turns into an empty column after the tab.
ado::Recordset Customers() {
    std::vector<ado::FieldInfo> fields = {{"ID", ado::adInteger}, {"NAME", ado::adVarChar}, {"CITY", ado::adVarChar}};
    std::vector<std::vector<Variant>> rows = {
        {1, "Smith|Jones", "Paris"},
        {2, "A;B #1", Variant::Null()},
        {3, "back\\slash", "Rome"},
    };
    return ado::Recordset(std::make_unique<ado::MemoryCursor>(std::move(fields), std::move(rows)));
}

TEST(FlexGridComboList, BuildsKeyedMultiColumnListsWithSeparatorsEscaped) {
    FlexGrid grid;
    const struct {
        const char* fields;
        const char* key;
        const char* expected;
    } cases[] = {
        {"NAME", "ID", "#1;Smith\\|Jones|#2;A\\;B \\#1|#3;back\\\\slash"},
        {"NAME, CITY", "", "Smith\\|Jones\tParis|A\\;B \\#1\t|back\\\\slash\tRome"},
        {"city", "name", "#Smith\\|Jones;Paris|#A\\;B \\#1;|#back\\\\slash;Rome"},
    };
    // The third case names its fields in lower case and still matches them, and with NAME as the
    // key the escaped names become the keys.
    for (const auto& c : cases) {
        ado::Recordset recordset = Customers();
        // Each case builds from a recordset of its own.
        const std::string list = grid.BuildComboList(recordset, c.fields, c.key);
        EXPECT_EQ(list, c.expected) << c.fields;
        // Parsing gives the field contents back.
        const auto items = ComboList::Parse(list);
        ASSERT_EQ(items.size(), 3u);
        EXPECT_EQ(items[1].HasKey, std::string(c.key) != "");
    }
    ado::Recordset recordset = Customers();
    const auto items = ComboList::Parse(grid.BuildComboList(recordset, "NAME", "ID"));
    EXPECT_EQ(items[0].Text, "Smith|Jones");
    EXPECT_EQ(items[1].Text, "A;B #1");
    EXPECT_EQ(items[2].Key, "3");
}

TEST(FlexGridComboList, KeyedColumnsShowTheKeysText) {
    FlexGrid grid;
    ado::Recordset recordset = Customers();
    grid.ColComboList(1, grid.BuildComboList(recordset, "NAME", "ID"));
    // The cell keeps the key 2 as its text, while its display text is the item keyed 2.
    grid.TextMatrix(1, 1, "2");
    EXPECT_EQ(*grid.Cell(flexcpTextDisplay, 1, 1).Get<std::string>(), "A;B #1");
    EXPECT_EQ(grid.TextMatrix(1, 1), "2");
    ado::Recordset empty(std::make_unique<ado::MemoryCursor>(std::vector<ado::FieldInfo>{{"ID", ado::adInteger}},
                                                             std::vector<std::vector<Variant>>{}));
    // A recordset with no rows builds an empty list.
    EXPECT_EQ(grid.BuildComboList(empty, "ID", "ID"), "");
}

}  // namespace
}  // namespace orvex::flexgrid
