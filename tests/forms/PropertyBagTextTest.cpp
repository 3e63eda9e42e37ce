// The bytes a property bag's lines hold for awkward texts and font names, and how hand-edited escapes
// read: a container's saved file must keep reading the same way whatever the code behind it becomes.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/forms/PropertyBag.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/StdFont.h"
#include "tests/support/AwkwardTexts.h"

namespace orvex::forms {
namespace {

using namespace std::string_literals;
using runtime::Variant;

TEST(PropertyBagText, AwkwardTextsAndFontNamesAreWrittenAsTheyAlwaysWereAndReadBackWhole) {
    for (const auto& c : testing::AwkwardTexts()) {
        PropertyBag bag;
        bag.WriteProperty("Caption", c.Text);
        bag.WriteProperty("Font", Variant(std::make_shared<runtime::StdFont>(c.Text, 9.75, true)));
        EXPECT_EQ(bag.ToText(),
                  "Caption = String " + c.BagQuoted + "\nFont = Font " + c.BagQuoted + " 9.75 700 0 0 0 0\n")
            << c.Text;
        PropertyBag read;
        read.ParseLine("Caption = String " + c.BagQuoted);
        read.ParseLine("Font = Font " + c.BagQuoted + " 9.75 700 0 0 0 0");
        EXPECT_EQ(runtime::CStr(read.ReadProperty("Caption")), c.Text) << c.BagQuoted;
        EXPECT_EQ(std::dynamic_pointer_cast<runtime::StdFont>(read.ReadProperty("Font").AsObject())->Name(), c.Text)
            << c.BagQuoted;
    }
}

TEST(PropertyBagText, HandEditedEscapesReadAsTheyAlwaysDid) {
    // Only the escapes the bag writes are read; any other makes the line one that is not a property.
    const struct {
        std::string quoted, text;
        bool read;
    } cases[] = {
        {"\"\\\\\\\"\\r\\n\\t\\0\"", "\\\"\r\n\t\0"s, true},
        {"\"raw\ttab and \xc3\xa4\"", "raw\ttab and \xc3\xa4", true},
        {"  \"blanks before and after\"  ", "blanks before and after", true},
        {"\"\\q\"", "", false},
        {"\"\\N\"", "", false},
        {"\"\\\xc3\xa4\"", "", false},
        {"\"ends in\\\"", "", false},
        {"\"ends in\\", "", false},
        {"\"open", "", false},
        {"\"two\" \"texts\"", "", false},
        {"unquoted", "", false},
    };
    for (const auto& c : cases) {
        const std::string line = "Caption = String " + c.quoted;
        PropertyBag bag;
        try {
            bag.ParseLine(line);
            EXPECT_TRUE(c.read) << c.quoted;
            EXPECT_EQ(runtime::CStr(bag.ReadProperty("Caption")), c.text) << c.quoted;
        } catch (const runtime::Error& error) {
            EXPECT_FALSE(c.read) << c.quoted;
            EXPECT_EQ(error.Number(), 380) << c.quoted;
            EXPECT_EQ(error.Description(), "Invalid property bag line: " + line);
        }
    }
}

}  // namespace
}  // namespace orvex::forms
