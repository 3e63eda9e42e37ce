// The bytes a saved grid holds for awkward cell texts, and what earlier files with hand-made escapes
// read as: a saved grid must keep reading the same way whatever the code behind it becomes.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "platform/flexgrid/FlexGrid.h"
#include "tests/support/AwkwardTexts.h"
#include "tests/support/TestEnvironment.h"

namespace orvex::flexgrid {
namespace {

using namespace std::string_literals;

std::string FileBytes(const std::string& file) {
    std::ostringstream bytes;
    bytes << std::ifstream(file, std::ios::binary).rdbuf();
    return bytes.str();
}

constexpr const char* FileStart = "ORVEX FlexGrid 1\nwhat\t1\t0\nsize\t2\t2\t1\t1\ntext\t1\t1\t";

TEST(GridFileText, AwkwardCellTextsAreSavedAsTheyAlwaysWereAndReadBackWhole) {
    const auto file = (testing::TestEnvironment::Scratch() / "texts.txt").string();
    for (const auto& c : testing::AwkwardTexts()) {
        if (c.Text.empty()) continue;  // an empty cell has no line
        FlexGrid source;
        source.Rows(2);
        source.Cols(2);
        source.TextMatrix(1, 1, c.Text);
        source.SaveGrid(file, flexFileData, false);
        EXPECT_EQ(FileBytes(file), FileStart + c.GridField + "\nend\n") << c.Text;
        FlexGrid target;
        target.LoadGrid(file, flexFileData, false);
        EXPECT_EQ(target.TextMatrix(1, 1), c.Text) << c.GridField;
    }
}

TEST(GridFileText, HandMadeEscapesInEarlierFilesReadAsTheyAlwaysDid) {
    // A backslash before a letter that has no escape stands for that letter, and a backslash that ends
    // the field stands for itself.
    const struct {
        std::string field, text;
    } cases[] = {
        {"\\q\\\"\\'\\0\\x41", "q\"'0x41"},
        {"ends in\\", "ends in\\"},
        {"two then one\\\\\\", "two then one\\\\"},
        {"\\T\\N\\R", "TNR"},
        {"raw\rcr", "raw\rcr"},
        {"raw\0nul"s, "raw\0nul"s},
        {"\\\xc3\xa4 \\\xff", "\xc3\xa4 \xff"},
        {"\\", "\\"},
    };
    const auto file = (testing::TestEnvironment::Scratch() / "earlier.txt").string();
    for (const auto& c : cases) {
        std::ofstream(file, std::ios::binary) << FileStart << c.field << "\nend\n";
        FlexGrid grid;
        grid.LoadGrid(file, flexFileData, false);
        EXPECT_EQ(grid.TextMatrix(1, 1), c.text) << c.field;
    }
}

}  // namespace
}  // namespace orvex::flexgrid
