/*
 * Applies a codec's per-character tables. Escape and Quote write through letterOf_, while Unescape
 * and ReadQuoted read back through rawOf_ and hasRaw_. The two readers differ only in what they do
 * with an unknown escape or a trailing backslash.
 */
#include "platform/runtime/BackslashCodec.h"

namespace orvex::runtime {
namespace {

size_t Index(char c) { return static_cast<unsigned char>(c); }

}  // namespace

std::string BackslashCodec::Escape(std::string_view text) const {
    std::string out;
    // This is a lower bound only, since every escaped character adds one more.
    out.reserve(text.size());
    for (char c : text) {
        if (const char letter = letterOf_[Index(c)]) {
            out += '\\';
            out += letter;
        } else {
            out += c;
        }
    }
    return out;
}

std::string BackslashCodec::Unescape(std::string_view text) const {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // A backslash that ends the text is kept as it is.
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        const char letter = text[++i];
        // With a newline escaped as n, the text a\nb reads back with a newline, while \q reads as
        // q.
        out += hasRaw_[Index(letter)] ? rawOf_[Index(letter)] : letter;
    }
    return out;
}

std::string BackslashCodec::Quote(std::string_view text) const {
    CheckQuoteEscaped();
    return '"' + Escape(text) + '"';
}

QuotedText BackslashCodec::ReadQuoted(std::string_view text, size_t position) const {
    CheckQuoteEscaped();
    if (position >= text.size() || text[position] != '"') return {{}, position, QuotedFault::NotQuoted};
    std::string out;
    for (size_t i = position + 1; i < text.size(); ++i) {
        if (text[i] == '"') return {std::move(out), i + 1, QuotedFault::None};
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        // A backslash as the last character leaves the quote open, so it reports NoEnd.
        if (++i == text.size()) break;
        if (!hasRaw_[Index(text[i])]) return {std::move(out), i, QuotedFault::UnknownEscape};
        out += rawOf_[Index(text[i])];
    }
    return {std::move(out), text.size(), QuotedFault::NoEnd};
}

void BackslashCodec::CheckQuoteEscaped() const {
    // Without this, an unescaped quote inside the text would end it early when it is read back.
    if (letterOf_[Index('"')] != '"') throw std::logic_error("a quoted text needs its quote written \"\\\"\"");
}

}  // namespace orvex::runtime
