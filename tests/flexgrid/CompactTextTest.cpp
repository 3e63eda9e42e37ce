#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/flexgrid/CellRow.h"
#include "platform/flexgrid/CompactText.h"
#include "platform/runtime/Error.h"
#include "tests/support/ErrorOf.h"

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

// A long text keeps its length beside its address: lengths that fill each of its bytes come back whole,
// and a text longer than the longest kept fails with error 7 before any of it is read.
TEST(CompactText, KeepsTheLengthOfALongTextInline) {
    for (const size_t length : {size_t{12}, size_t{255}, size_t{256}, size_t{65'535}, size_t{65'536},
                                (size_t{1} << 24) + 1}) {
        SCOPED_TRACE(length);
        std::string text(length, 'x');
        text.front() = 'a';
        text.back() = 'z';
        const CompactText kept(text);
        EXPECT_EQ(kept.view(), text);
        CompactText copy;
        copy = kept;
        EXPECT_EQ(copy.view(), text);
    }
    const char byte = 'x';
    CompactText text("kept");
    EXPECT_EQ(orvex::testing::ErrorOf([&] { text = std::string_view(&byte, CompactText::MaxLength + 1); }),
              runtime::err::OutOfMemory);
    EXPECT_EQ(text.view(), "kept");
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

// Every write sequence leaves the row holding what a plain list of cells would, whether or not its empty
// leading cells have room: texts, styles and kept widths through writes before and after the first cell
// with room, runs and styles per cell, growing, shrinking and whole-row assignment.
TEST(CellRow, HoldsWhatAPlainListOfCellsHolds) {
    struct Cell {
        std::string text;
        uint32_t style = 0;
        uint16_t width = CellRow::Unmeasured;
    };
    const std::string texts[] = {"", "a", std::string(11, 'x'), std::string(30, 'L')};
    std::mt19937 random(11);
    auto pick = [&](size_t n) { return static_cast<size_t>(random() % n); };
    for (int round = 0; round < 40; ++round) {
        CellRow row;
        std::vector<Cell> model;
        for (int step = 0; step < 60; ++step) {
            const size_t count = model.size();
            const size_t index = count ? pick(count) : 0;
            switch (count ? pick(8) : 6 + pick(2)) {
            case 0:
            case 1: {
                const std::string& text = texts[pick(4)];
                row.SetText(index, text);
                model[index].text = text;
                model[index].width = CellRow::Unmeasured;
                break;
            }
            case 2: {
                const auto style = static_cast<uint32_t>(pick(3));
                const bool sameFont = pick(2) == 0;
                row.SetStyle(index, style, sameFont);
                model[index].style = style;
                if (!sameFont) model[index].width = CellRow::Unmeasured;
                break;
            }
            case 3:  // as AutoSize does: only a cell with text is measured
                if (model[index].text.empty()) break;
                row.KeepWidth(index, static_cast<int32_t>(10 * step));
                model[index].width = static_cast<uint16_t>(10 * step);
                break;
            case 4:
                row.ForgetWidth(index);
                model[index].width = CellRow::Unmeasured;
                break;
            case 5:
            case 6: {
                const size_t size = pick(8), from = pick(10);
                row.resize(size, from);
                model.resize(size);
                break;
            }
            default: {
                const size_t size = pick(8);
                std::vector<std::string> given;
                for (size_t c = 0; c < size; ++c) given.push_back(pick(3) == 0 ? texts[pick(4)] : std::string());
                size_t asked = 0;
                row.Assign(size, [&](size_t c) {
                    EXPECT_EQ(c, asked++);
                    return std::string_view(given[c]);
                });
                model.assign(size, Cell{});
                for (size_t c = 0; c < size; ++c) model[c].text = given[c];
                break;
            }
            }
            ASSERT_EQ(row.size(), model.size()) << "round " << round << " step " << step;
            for (size_t c = 0; c < model.size(); ++c) {
                SCOPED_TRACE(::testing::Message() << "round " << round << " step " << step << " cell " << c);
                ASSERT_EQ(row[c].Text.view(), model[c].text);
                ASSERT_EQ(row[c].Style, model[c].style);
                ASSERT_EQ(row.Width(c), model[c].width);
            }
        }
    }
}

}  // namespace
}  // namespace orvex::flexgrid
