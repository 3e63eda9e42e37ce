#include "platform/xml/AttributeLimit.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace orvex::xml::AttributeLimit {
namespace {

// How the document's characters are stored: the markup characters the scan looks for are all ASCII,
// so a code unit is read whole and only the ASCII ones (or their EBCDIC counterparts) matter.
enum class Layout { Bytes, Utf16Le, Utf16Be, Ucs4Le, Ucs4Be, Ebcdic };

Layout Detect(std::string_view bytes) {
    auto starts = [&](std::initializer_list<unsigned char> prefix) {
        if (bytes.size() < prefix.size()) return false;
        size_t i = 0;
        for (unsigned char c : prefix) {
            if (static_cast<unsigned char>(bytes[i++]) != c) return false;
        }
        return true;
    };
    if (starts({0x00, 0x00, 0x00, 0x3C}) || starts({0x00, 0x00, 0xFE, 0xFF})) return Layout::Ucs4Be;
    if (starts({0x3C, 0x00, 0x00, 0x00}) || starts({0xFF, 0xFE, 0x00, 0x00})) return Layout::Ucs4Le;
    if (starts({0xFE, 0xFF}) || starts({0x00, 0x3C, 0x00, 0x3F})) return Layout::Utf16Be;
    if (starts({0xFF, 0xFE}) || starts({0x3C, 0x00, 0x3F, 0x00})) return Layout::Utf16Le;
    if (starts({0x4C, 0x6F, 0xA7, 0x94})) return Layout::Ebcdic;
    return Layout::Bytes;
}

// The ASCII markup characters of the EBCDIC code pages (both placements of the square brackets).
constexpr std::array<char, 256> EbcdicMarkup() {
    std::array<char, 256> table{};
    table[0x4C] = '<';
    table[0x6E] = '>';
    table[0x7F] = '"';
    table[0x7D] = '\'';
    table[0x7E] = '=';
    table[0x5A] = '!';
    table[0x60] = '-';
    table[0x6F] = '?';
    table[0x50] = '&';
    table[0x7B] = '#';
    table[0xAD] = table[0xBA] = '[';
    table[0xBD] = table[0xBB] = ']';
    table[0x25] = table[0x15] = '\n';
    return table;
}

// The document as a sequence of characters, of which only ASCII ones are told apart (others read 0x80).
class Characters {
public:
    explicit Characters(std::string_view bytes) : bytes_(bytes), layout_(Detect(bytes)) {
        width_ = layout_ == Layout::Utf16Le || layout_ == Layout::Utf16Be ? 2
                 : layout_ == Layout::Ucs4Le || layout_ == Layout::Ucs4Be ? 4
                                                                          : 1;
    }

    bool AtEnd() const { return position_ + width_ > bytes_.size(); }
    char Peek(size_t ahead = 0) const {
        size_t at = position_ + ahead * width_;
        return at + width_ > bytes_.size() ? '\0' : At(at);
    }
    char Next() {
        char c = At(position_);
        position_ += width_;
        if (c == '\n') ++line_;
        return c;
    }
    bool Starts(std::string_view text) const {
        for (size_t i = 0; i < text.size(); ++i) {
            if (Peek(i) != text[i]) return false;
        }
        return true;
    }
    // Moves past the next occurrence of the text, or to the end.
    void SkipPast(std::string_view text) {
        if (layout_ == Layout::Bytes) {
            // Byte for byte, at the speed of a search: the text looked for is ASCII.
            const size_t at = bytes_.find(text, position_);
            MoveTo(at == std::string_view::npos ? bytes_.size() : at + text.size());
            return;
        }
        while (!AtEnd() && !Starts(text)) Next();
        for (size_t i = 0; i < text.size() && !AtEnd(); ++i) Next();
    }
    // Moves up to the next character of the set (a table by character), or to the end.
    void SkipToAny(const std::array<bool, 256>& set) {
        if (layout_ == Layout::Bytes) {
            size_t at = position_;
            while (at < bytes_.size() && !set[static_cast<unsigned char>(bytes_[at])]) ++at;
            MoveTo(at);
            return;
        }
        while (!AtEnd() && !set[static_cast<unsigned char>(Peek())]) Next();
    }
    // Moves up to the next '<', or to the end.
    void SkipToMarkup() {
        if (layout_ == Layout::Bytes) {
            MoveTo(std::min(bytes_.find('<', position_), bytes_.size()));
            return;
        }
        while (!AtEnd() && Peek() != '<') Next();
    }
    size_t Line() const { return line_; }

private:
    // Moves forward to a byte position of the Bytes layout, counting the lines passed.
    void MoveTo(size_t at) {
        line_ += static_cast<size_t>(std::count(bytes_.begin() + static_cast<std::ptrdiff_t>(position_),
                                                bytes_.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
        position_ = at;
    }

    char At(size_t at) const {
        auto byte = [&](size_t i) { return static_cast<unsigned char>(bytes_[at + i]); };
        uint32_t unit = 0;
        switch (layout_) {
            case Layout::Bytes: unit = byte(0); break;
            case Layout::Utf16Le: unit = byte(0) | byte(1) << 8; break;
            case Layout::Utf16Be: unit = byte(0) << 8 | byte(1); break;
            case Layout::Ucs4Le: unit = byte(0) | byte(1) << 8 | byte(2) << 16 | static_cast<uint32_t>(byte(3)) << 24; break;
            case Layout::Ucs4Be: unit = static_cast<uint32_t>(byte(0)) << 24 | byte(1) << 16 | byte(2) << 8 | byte(3); break;
            case Layout::Ebcdic: {
                static constexpr auto table = EbcdicMarkup();
                char c = table[byte(0)];
                return c != 0 ? c : '\x80';
            }
        }
        return unit < 0x80 ? static_cast<char>(unit) : '\x80';
    }

    std::string_view bytes_;
    Layout layout_;
    size_t width_ = 1;
    size_t position_ = 0;
    size_t line_ = 1;
};

// A start tag: counts its quoted values up to the closing '>' (a '<' ends it too: the parser stops there).
bool TagWithinLimit(Characters& text) {
    static constexpr std::array<bool, 256> marks = [] {
        std::array<bool, 256> set{};
        for (char c : std::string_view("<>\"'")) set[static_cast<unsigned char>(c)] = true;
        return set;
    }();
    size_t values = 0;
    for (;;) {
        text.SkipToAny(marks);
        if (text.AtEnd() || text.Peek() == '>' || text.Peek() == '<') return true;
        const char quote = text.Next();
        text.SkipPast(std::string_view(&quote, 1));
        if (++values > MaxAttributes) return false;
    }
}

// A literal of the document type declaration: an entity's text may hold a start tag, its attributes
// marked by "=" or by a character reference standing for one.
bool LiteralWithinLimit(Characters& text, char quote) {
    size_t marks = 0;
    while (!text.AtEnd() && text.Peek() != quote) {
        bool mark = text.Peek() == '=' || text.Starts("&#");
        text.Next();
        if (mark && ++marks > MaxAttributes) return false;
    }
    if (!text.AtEnd()) text.Next();
    return true;
}

// A declaration from "<!" on: the document type with its internal subset, up to the '>' that closes it.
bool DeclarationWithinLimit(Characters& text) {
    int brackets = 0;
    while (!text.AtEnd()) {
        if (text.Starts("<!--")) {
            text.SkipPast("-->");
            continue;
        }
        if (text.Starts("<?")) {
            text.SkipPast("?>");
            continue;
        }
        char c = text.Next();
        if ((c == '"' || c == '\'') && !LiteralWithinLimit(text, c)) return false;
        if (c == '[') ++brackets;
        if (c == ']') --brackets;
        if (c == '>' && brackets <= 0) return true;
    }
    return true;
}

}  // namespace

size_t FirstCrowdedLine(std::string_view bytes) {
    Characters text(bytes);
    while (!text.AtEnd()) {
        text.SkipToMarkup();
        if (text.AtEnd() || text.Next() != '<') continue;
        if (text.Starts("!--")) {
            text.SkipPast("-->");
        } else if (text.Starts("![CDATA[")) {
            text.SkipPast("]]>");
        } else if (text.Starts("?")) {
            text.SkipPast("?>");
        } else if (text.Starts("!")) {
            size_t line = text.Line();
            if (!DeclarationWithinLimit(text)) return line;
        } else if (text.Peek() != '/') {
            size_t line = text.Line();
            if (!TagWithinLimit(text)) return line;
        }
    }
    return 0;
}

std::string Refusal(size_t line) {
    return "line " + std::to_string(line) + ": an element carries more than " + std::to_string(MaxAttributes) +
           " attributes.";
}

}  // namespace orvex::xml::AttributeLimit
