#pragma once
#include <array>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace orvex::runtime {

// How a quoted text read: whole, or where and why it stopped.
enum class QuotedFault {
    None,
    NotQuoted,      // no opening quote at the position
    UnknownEscape,  // a backslash before a letter outside the alphabet
    NoEnd,          // the text ends before its closing quote
};

struct QuotedText {
    std::string Text;
    // After the closing quote; on UnknownEscape the position of the letter after the backslash.
    size_t End = 0;
    QuotedFault Fault = QuotedFault::None;
};

// Backslash escapes for texts kept in line-based files (grid files, registry hives, property bags).
// Each file format has its own alphabet, the characters it writes escaped and the letter that follows
// the backslash for each, and keeps it for good: what a format once wrote must read the same forever.
// The backslash itself is always in the alphabet, written "\\", and no letter stands for two
// characters, so that every text reads back as it was written.
class BackslashCodec {
public:
    // `raw[i]` is written as a backslash and `letters[i]`.
    constexpr BackslashCodec(std::string_view raw, std::string_view letters) {
        if (raw.size() != letters.size()) throw std::invalid_argument("every escaped character needs its letter");
        for (size_t i = 0; i < raw.size(); ++i) {
            const auto character = static_cast<unsigned char>(raw[i]), letter = static_cast<unsigned char>(letters[i]);
            if (letter == 0 || letterOf_[character] != 0 || hasRaw_[letter])
                throw std::invalid_argument("an escape letter must stand for one character alone");
            letterOf_[character] = static_cast<char>(letter);
            rawOf_[letter] = static_cast<char>(character);
            hasRaw_[letter] = true;
        }
        if (letterOf_['\\'] != '\\') throw std::invalid_argument("a backslash must be written \"\\\\\"");
    }

    std::string Escape(std::string_view text) const;
    // Reads an escaped text leniently, as fields without quotes always were: a backslash before a
    // letter outside the alphabet stands for that letter, and one that ends the text for itself.
    std::string Unescape(std::string_view text) const;

    // The text escaped between double quotes; the alphabet must escape the quote.
    std::string Quote(std::string_view text) const;
    // Reads the quoted text that begins at `position`. It is read strictly: a text with an escape the
    // alphabet lacks or without its closing quote is a fault, since no one can tell where it was
    // meant to end.
    QuotedText ReadQuoted(std::string_view text, size_t position) const;

private:
    void CheckQuoteEscaped() const;

    std::array<char, 256> letterOf_{};  // by character; 0 where it is written as it is
    std::array<char, 256> rawOf_{};     // by letter, where hasRaw_
    std::array<bool, 256> hasRaw_{};
};

}  // namespace orvex::runtime
