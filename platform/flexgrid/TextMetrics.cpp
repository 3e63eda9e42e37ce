#include "platform/flexgrid/TextMetrics.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace orvex::flexgrid {
namespace {

constexpr int32_t TwipsPerPixel = 15;

// The characters of UTF-8 text: every byte but the continuation bytes (10xxxxxx), counted eight
// bytes at a time.
size_t CharacterCount(std::string_view text) {
    constexpr uint64_t HighBits = 0x8080808080808080;
    size_t continuations = 0, i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        uint64_t word;
        std::memcpy(&word, text.data() + i, 8);
        // One bit at the top of each continuation byte; moved to the bottom, the multiply sums the
        // eight bytes into the top one.
        const uint64_t marks = (word & ~(word << 1) & HighBits) >> 7;
        continuations += static_cast<size_t>((marks * 0x0101010101010101) >> 56);
    }
    for (; i < text.size(); ++i) continuations += (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80;
    return text.size() - continuations;
}

// Calls action(line) for each line of the text, split at LF, CR LF or CR.
template <class Action>
void ForEachLine(std::string_view text, Action action) {
    for (;;) {
        if (text.empty()) return action(text);  // memchr is never given the null data of an empty view
        const void* lf = std::memchr(text.data(), '\n', text.size());
        const auto lineFeed = lf ? static_cast<size_t>(static_cast<const char*>(lf) - text.data()) : text.size();
        const void* cr = std::memchr(text.data(), '\r', lineFeed);
        const size_t at = cr ? static_cast<size_t>(static_cast<const char*>(cr) - text.data()) : lineFeed;
        if (at == text.size()) return action(text);
        action(text.substr(0, at));
        text.remove_prefix(at + (text.substr(at, 2) == "\r\n" ? 2 : 1));
    }
}

// A measure in twips, clamped to the widest column and the tallest row the grid can hold; nothing
// (or nonsense such as a negative size) measures 0.
int32_t Twips(double measure) {
    if (!(measure > 0)) return 0;
    return measure >= static_cast<double>(INT32_MAX) ? INT32_MAX : static_cast<int32_t>(std::lround(measure));
}

}  // namespace

int32_t TextMetrics::LineCount(const FontValue& font, std::string_view text, int32_t wrapWidth) const {
    int32_t lines = 0;
    ForEachLine(text, [&](std::string_view line) {
        ++lines;
        if (wrapWidth <= 0) return;
        const int64_t spaceWidth = TextWidth(font, " ");
        int64_t used = 0;
        size_t pos = 0;
        while (pos < line.size()) {
            size_t end = line.find(' ', pos);
            if (end == std::string_view::npos) end = line.size();
            const int64_t word = TextWidth(font, line.substr(pos, end - pos));
            if (used > 0 && used + spaceWidth + word > wrapWidth) {
                ++lines;
                used = word;
            } else {
                used += (used > 0 ? spaceWidth : 0) + word;
            }
            pos = end + 1;
        }
    });
    return lines;
}

int32_t TextMetrics::BlockWidth(const FontValue& font, std::string_view text) const {
    int32_t widest = 0;
    ForEachLine(text, [&](std::string_view line) { widest = std::max(widest, TextWidth(font, line)); });
    return widest;
}

int32_t DefaultTextMetrics::TextWidth(const FontValue& font, std::string_view line) const {
    const double perCharacter = font.Width > 0 ? static_cast<double>(font.Width) * TwipsPerPixel
                                               : font.Size * 10.0 * (font.Bold ? 1.1 : 1.0);
    return Twips(static_cast<double>(CharacterCount(line)) * perCharacter);
}

int32_t DefaultTextMetrics::LineHeight(const FontValue& font) const {
    const double pixels = std::ceil(font.Size * 96.0 / 72.0 * 1.2 - 1e-9);
    return Twips(pixels * TwipsPerPixel);
}

namespace {

std::shared_ptr<const TextMetrics>& InstalledMetrics() {
    static std::shared_ptr<const TextMetrics> metrics;
    return metrics;
}

}  // namespace

std::shared_ptr<const TextMetrics> DefaultMetrics() {
    static const auto deterministic = std::make_shared<const DefaultTextMetrics>();
    return InstalledMetrics() ? InstalledMetrics() : deterministic;
}

void InstallMetrics(std::shared_ptr<const TextMetrics> metrics) { InstalledMetrics() = std::move(metrics); }

}  // namespace orvex::flexgrid
