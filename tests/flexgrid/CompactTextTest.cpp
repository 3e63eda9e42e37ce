#include <gtest/gtest.h>

#include <functional>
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
    row.SetText(0, "first");
    row.SetText(2, std::string(40, 'L'));
    row.SetStyle(2, 7, false);
    row.KeepWidth(0, 500);
    row.resize(5);
    ASSERT_EQ(row.size(), 5u);
    EXPECT_EQ(row[0].Text.view(), "first");
    EXPECT_EQ(row.Width(0), 500);
    EXPECT_EQ(row[2].Text.view(), std::string(40, 'L'));
    EXPECT_EQ(row[2].Style, 7u);
    EXPECT_TRUE(row[4].Text.empty());
    EXPECT_EQ(row[4].Style, 0u);
    EXPECT_EQ(row.Width(4), CellRow::Unmeasured);
    row.resize(1);
    CellRow moved(std::move(row));
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(moved[0].Text.view(), "first");
    EXPECT_EQ(moved.Width(0), 500);
    moved.resize(0);
    EXPECT_EQ(moved.size(), 0u);
}

// A kept width lasts until the cell's text changes or its style changes font; widths a 16-bit
// count cannot hold are not kept.
TEST(CellRow, WritesForgetTheKeptWidth) {
    CellRow row;
    row.resize(1);
    const struct {
        const char* write;
        std::function<void()> act;
        uint16_t width;
    } cases[] = {
        {"text", [&] { row.SetText(0, "other"); }, CellRow::Unmeasured},
        {"style in the same font", [&] { row.SetStyle(0, 3, true); }, 700},
        {"style in another font", [&] { row.SetStyle(0, 4, false); }, CellRow::Unmeasured},
        {"a width too wide to keep", [&] { row.KeepWidth(0, 70'000); }, CellRow::Unmeasured},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.write);
        row.KeepWidth(0, 700);
        c.act();
        EXPECT_EQ(row.Width(0), c.width);
    }
}

}  // namespace
}  // namespace orvex::flexgrid
