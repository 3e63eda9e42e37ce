// The real-font metrics keep what they measured (each character's width, which neighbours join, texts
// laid out whole), so each width they give must still be the width Qt's own layout of the whole text
// gives: kerned pairs, ligatures, tabs, accents, other scripts, and the same text asked for again.
#include <gtest/gtest.h>

#include <cmath>
#include <future>
#include <random>
#include <string>
#include <vector>

#include <QFontMetricsF>

#include "platform/desktop/Fonts.h"
#include "platform/desktop/QtTextMetrics.h"
#include "tests/desktop/DesktopTestHost.h"

namespace orvex::desktop {
namespace {

using flexgrid::FontValue;

// Qt's width of the text laid out whole in a font made for it, in twips at 15 a pixel.
int32_t QtWidth(const FontValue& font, const std::string& text) {
    const QFontMetricsF metrics(ToQFont(font));
    return static_cast<int32_t>(std::ceil(metrics.horizontalAdvance(QString::fromStdString(text)))) * 15;
}

std::vector<FontValue> Fonts() {
    FontValue plain;
    FontValue bold{"Tahoma", 12, true};
    FontValue italic{"Times New Roman", 14, false, true};
    FontValue mono{"Courier New", 10};
    FontValue underlined{"Arial", 9.75, false, false, true, true};
    return {plain, bold, italic, mono, underlined};
}

std::vector<std::string> Texts() {
    std::vector<std::string> texts = {
        "", " ", "AV", "AVAVAV", "To Wa Ty", "LT", "office", "affluent fjord", "ffi", "Yo, P.", "T.", "r.", "\"A\"",
        "Customer name 123456", "$1,234.56", "($0.75)", "01/31/2024", "09:30AM", "97000-0001", "(555)123-4567",
        "a\tb", "\tTab", "caf\xc3\xa9", "na\xc3\xafve", "\xd0\x9c\xd0\xbe\xd1\x81\xd0\xba\xd0\xb2\xd0\xb0",
        "\xd8\xb3\xd9\x84\xd8\xa7\xd9\x85", "\xe6\x97\xa5\xe6\x9c\xac", "e\xcc\x81", "x\x7fy"};
    // Every pair of printable characters, and random lines of them.
    for (char a = ' '; a <= '~'; ++a)
        for (char b = ' '; b <= '~'; ++b) texts.push_back({a, b});
    std::mt19937 random(11);
    for (int i = 0; i < 3000; ++i) {
        std::string line(1 + random() % 24, ' ');
        for (char& c : line) c = static_cast<char>(' ' + random() % 95);
        texts.push_back(line);
    }
    return texts;
}

TEST(QtTextMetricsTest, EveryWidthIsTheWidthOfQtsLayoutOfTheWholeTextAskedOnceOrAgain) {
    testing::StartQt();
    InstallFontSubstitutes();
    const QtTextMetrics metrics;
    const std::vector<std::string> texts = Texts();
    for (const FontValue& font : Fonts()) {
        for (int round = 0; round < 2; ++round) {
            for (const std::string& text : texts) {
                ASSERT_EQ(metrics.TextWidth(font, text), QtWidth(font, text))
                    << '"' << text << "\" in " << font.Name << " " << font.Size << (round ? ", asked again" : "");
            }
        }
        EXPECT_EQ(metrics.LineHeight(font),
                  static_cast<int32_t>(std::ceil(QFontMetricsF(ToQFont(font)).height())) * 15);
    }
}

TEST(QtTextMetricsTest, AnotherThreadMeasuresAsTheOwningThreadDoes) {
    testing::StartQt();
    InstallFontSubstitutes();
    const QtTextMetrics metrics;
    const FontValue font{"Tahoma", 11, true};
    const std::vector<std::string> texts = {"AVAV office", "Customer name 42", "caf\xc3\xa9", "$9,999.99"};
    std::vector<int32_t> here;
    for (const std::string& text : texts) here.push_back(metrics.TextWidth(font, text));
    const std::vector<int32_t> there = std::async(std::launch::async, [&] {
        std::vector<int32_t> widths;
        for (const std::string& text : texts) widths.push_back(metrics.TextWidth(font, text));
        return widths;
    }).get();
    EXPECT_EQ(here, there);
}

}  // namespace
}  // namespace orvex::desktop
