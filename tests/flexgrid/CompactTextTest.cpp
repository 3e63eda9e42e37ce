#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/flexgrid/CellRow.h"
#include "platform/flexgrid/CompactText.h"

namespace orvex::flexgrid {
namespace {

// Texts on both sides of the inline limit keep every byte through copies, moves and reassignment,
// also from their own bytes.
TEST(CompactText, KeepsEveryByteInlineAndOnTheHeap) {
    const std::string texts[] = {"", "a", std::string(11, 'x'), std::string(12, 'y'), std::string("nul\0inside", 10),
                                 std::string(1000, 'z')};
    for (const std::string& text : texts) {
        CompactText kept(text);
        EXPECT_EQ(kept.view(), text);
        EXPECT_EQ(kept.empty(), text.empty());
        CompactText copy(kept);
        CompactText moved(std::move(copy));
        EXPECT_EQ(moved.view(), text);
        EXPECT_TRUE(copy.empty());  // a moved-from text is empty
        for (const std::string& other : texts) {
            CompactText changed(other);
            changed = kept;
            EXPECT_EQ(changed.view(), text);
            changed = changed.view().substr(changed.view().size() / 2);  // from its own bytes
            EXPECT_EQ(changed.view(), text.substr(text.size() / 2));
        }
        kept.clear();
        EXPECT_TRUE(kept.empty());
    }
}

TEST(CellRow, ResizingKeepsTheFirstCellsAndAddsEmptyOnes) {
    CellRow row;
    EXPECT_EQ(row.size(), 0u);
    row.resize(3);
    row[0].Text = "first";
    row[2].Text = std::string(40, 'L');
    row[2].Style = 7;
    row.resize(5);
    ASSERT_EQ(row.size(), 5u);
    EXPECT_EQ(row[0].Text.view(), "first");
    EXPECT_EQ(row[2].Text.view(), std::string(40, 'L'));
    EXPECT_EQ(row[2].Style, 7u);
    EXPECT_TRUE(row[4].Text.empty());
    EXPECT_EQ(row[4].Style, 0u);
    row.resize(1);
    CellRow moved(std::move(row));
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(moved[0].Text.view(), "first");
    moved.resize(0);
    EXPECT_EQ(moved.size(), 0u);
}

}  // namespace
}  // namespace orvex::flexgrid
