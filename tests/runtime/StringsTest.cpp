/*
 * Checks the runtime's string functions, which count positions and lengths in Unicode characters
 * rather than bytes, against the mixed sample text and edge cases; out-of-range arguments are
 * checked through ErrorOf, which gives the error number an action raises.
 */
#include "platform/runtime/Strings.h"

#include <gtest/gtest.h>

#include "tests/support/ErrorOf.h"

namespace orvex::runtime {
namespace {

using orvex::testing::ErrorOf;

// The text mixes one-, two- and three-byte characters, so a byte-counted position shows up.
const std::string Text = "Grüße, Ωmega 日本";

TEST(Strings, CountsUnicodeCharacters) {
    // 15 counts G, r, ü, ß, e, the comma, a space, Ω, m, e, g, a, a space and the two ideographs;
    // the byte count is larger.
    EXPECT_EQ(Len(Text), 15);
    EXPECT_EQ(Len(""), 0);
    EXPECT_EQ(Len("a\xff" "b"), 3);  // an invalid byte is one character
    EXPECT_EQ(Mid(Text, 3, 3), "üße");
    // Positions start at 1, and Ω is the eighth character, although it starts at the tenth byte.
    EXPECT_EQ(Mid(Text, 8), "Ωmega 日本");
    // A length running past the end stops at the end, and a start one past the last character
    // gives "" rather than an error.
    EXPECT_EQ(Mid(Text, 15, 5), "本");
    EXPECT_EQ(Mid(Text, 16), "");
    EXPECT_EQ(Left(Text, 4), "Grüß");
    EXPECT_EQ(Left(Text, 99), Text);
    EXPECT_EQ(Right(Text, 2), "日本");
    EXPECT_EQ(Right("ab", 0), "");
    // The 0xFF byte keeps its own position, and the round trip after this shows invalid bytes
    // survive conversion to code points and back.
    EXPECT_EQ(Mid("a\xff" "b", 2, 1), "\xff");
    EXPECT_EQ(FromCodePoints(ToCodePoints("x\xc3\xffy")), "x\xc3\xffy");

    // Each action passes a start or count below its range, an empty string where a character is
    // needed, or a surrogate code point, and must raise error 5.
    for (auto action : std::initializer_list<std::function<void()>>{
             [] { Mid("abc", 0); }, [] { Mid("abc", 1, -1); }, [] { Left("abc", -1); }, [] { Right("abc", -1); },
             [] { InStr(0, "abc", "a"); }, [] { InStrRev("abc", "a", 0); }, [] { Space(-1); },
             [] { String(2, ""); }, [] { AscW(""); }, [] { ChrW(0xD800); }})
        EXPECT_EQ(ErrorOf(action), 5);
}

TEST(Strings, FindsByCharacterPosition) {
    struct Case {
        int64_t start;
        const char* text;
        const char* find;
        VbCompareMethod compare;
        int64_t position;
    };
    const Case cases[] = {
        {1, "Grüße, Ωmega", "Ω", vbBinaryCompare, 8},
        {1, "Grüße, Ωmega", "ωMEGA", vbTextCompare, 8},
        {1, "Grüße, Ωmega", "ωMEGA", vbBinaryCompare, 0},
        {1, "abcabc", "c", vbBinaryCompare, 3},
        {4, "abcabc", "c", vbBinaryCompare, 6},
        {7, "abcabc", "c", vbBinaryCompare, 0},
        {1, "abc", "", vbBinaryCompare, 1},
        {3, "abc", "", vbBinaryCompare, 3},
        {4, "abc", "", vbBinaryCompare, 4},
        {5, "abc", "", vbBinaryCompare, 0},
        {1, "", "a", vbBinaryCompare, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(InStr(c.start, c.text, c.find, c.compare), c.position) << c.text << " / " << c.find;
    EXPECT_EQ(InStr("a.b.c", "."), 2);

    // Each row is text, search string, start and expected position; -1 searches from the end, and
    // a match must lie within the start, so "c" at 3 is missed from 2.
    const std::tuple<const char*, const char*, int64_t, int64_t> reverse[] = {
        {"a\\b\\ü\\c", "\\", -1, 6}, {"a\\b\\ü\\c", "\\", 5, 4}, {"abc", "x", -1, 0},
        {"abc", "", -1, 3},          {"abc", "c", 2, 0},         {"abc", "a", 9, 0},
    };
    for (const auto& [text, find, start, position] : reverse) EXPECT_EQ(InStrRev(text, find, start), position) << text;
}

TEST(Strings, ReplaceSplitJoin) {
    EXPECT_EQ(Replace("a-b-c", "-", "+"), "a+b+c");
    EXPECT_EQ(Replace("a-b-c", "-", "", 1, 1), "ab-c");
    // Matches are taken left to right without overlap, so "aaa" holds one "aa" and becomes "ba".
    EXPECT_EQ(Replace("ü-b-c", "-", "+", 3), "b+c");  // the result starts at start
    EXPECT_EQ(Replace("ABCabc", "b", "x", 1, -1, vbTextCompare), "AxCaxc");
    EXPECT_EQ(Replace("abc", "", "x"), "abc");
    EXPECT_EQ(Replace("abc", "b", "x", 9), "");
    EXPECT_EQ(Replace("aaa", "aa", "b"), "ba");

    using Parts = std::vector<std::string>;
    EXPECT_EQ(Split("a,b,,c", ","), (Parts{"a", "b", "", "c"}));
    EXPECT_EQ(Split(",", ","), (Parts{"", ""}));
    EXPECT_EQ(Split("a, b", ","), (Parts{"a", " b"}));
    // A limit leaves the rest, delimiters included, in the last part; a limit of 0 or an empty
    // input gives no parts, and no delimiter splits on spaces.
    EXPECT_EQ(Split("a,b,c", ",", 2), (Parts{"a", "b,c"}));
    EXPECT_EQ(Split("a,b", ",", 0), Parts{});
    EXPECT_EQ(Split("", ","), Parts{});
    EXPECT_EQ(Split("abc", ""), Parts{"abc"});
    EXPECT_EQ(Split("aXbxc", "x", -1, vbTextCompare), (Parts{"a", "b", "c"}));
    EXPECT_EQ(Split("Ω Ω"), (Parts{"Ω", "Ω"}));
    EXPECT_EQ(Join({"a", "", "b"}, ", "), "a, , b");
    EXPECT_EQ(Join({}), "");
}

TEST(Strings, TrimCaseAndCharacters) {
    // Trim removes only spaces, so the tab stays; TrimBlanks removes tabs too.
    EXPECT_EQ(Trim("  a b \t "), "a b \t");
    EXPECT_EQ(LTrim("  a  "), "a  ");
    EXPECT_EQ(RTrim("  a  "), "  a");
    EXPECT_EQ(Trim("   "), "");
    EXPECT_EQ(TrimBlanks("\t 12 \t"), "12");
    EXPECT_EQ(UCase("grüße ωmega"), "GRÜßE ΩMEGA");
    EXPECT_EQ(LCase("ÀÉÎ ΣΩ Abc"), "àéî σω abc");
    EXPECT_TRUE(EqualsIgnoringCase("Ärger", "äRGER"));
    EXPECT_FALSE(EqualsIgnoringCase("a", "b"));
    EXPECT_EQ(Space(3), "   ");
    EXPECT_EQ(String(3, "Ωx"), "ΩΩΩ");
    EXPECT_EQ(AscW("Ω"), 0x3A9);
    EXPECT_EQ(ChrW(0x65E5), "日");
    EXPECT_EQ(ChrW(9), "\t");
}

}  // namespace
}  // namespace orvex::runtime
