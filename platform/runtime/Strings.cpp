/*
 * Implements the runtime's string functions on UTF-8 text, counting positions in characters rather
 * than bytes and numbering them from 1. Text is decoded into code points. Each byte that is not
 * part of valid UTF-8 becomes one code in 0xDC80..0xDCFF and is written back as the same byte, so
 * malformed text survives a round trip. Searching functions fold case into a copy used only to
 * find matches, and cut the pieces they return from the unfolded codes at the same positions. Bad
 * arguments raise InvalidProcedureCall.
 */
#include "platform/runtime/Strings.h"

#include <locale.h>
#include <wctype.h>

#include <algorithm>

#include "platform/runtime/Error.h"

namespace orvex::runtime {
namespace {

// Base of the codes that stand for undecodable bytes: byte 0x80 + k becomes RawByteBase + k, so
// 0xFF becomes 0xDCFF. These lie in the surrogate range, which DecodeOne never yields, so they
// cannot collide with real characters.
constexpr char32_t RawByteBase = 0xDC80;

// Length of the valid UTF-8 sequence at the start of text and its code point; 0 when invalid.
size_t DecodeOne(std::string_view text, char32_t& code) {
    auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    // Callers pass non-empty text; byte(0) is not bounds-checked.
    unsigned char lead = byte(0);
    if (lead < 0x80) {
        code = lead;
        return 1;
    }
    // Sequence length from the lead byte: 0xC2–0xDF two bytes, 0xE0–0xEF three, 0xF0–0xF4 four.
    // Continuation bytes, 0xC0, 0xC1 and 0xF5 upward are rejected, as is a sequence cut off by the
    // end of text.
    size_t length = lead >= 0xF5 ? 0 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
    if (length == 0 || text.size() < length) return 0;
    // Keeps the lead byte's payload bits, mask 0x1F for two bytes, 0x0F for three, 0x07 for four.
    // For C3 A9, value starts at 0x03 and becomes (0x03 << 6) | 0x29 = 0xE9.
    char32_t value = lead & (0x7F >> length);
    for (size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return 0;
        value = (value << 6) | (byte(i) & 0x3F);
    }
    static constexpr char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    // Rejects overlong forms (E0 80 80 would give 0, below 0x800), values past 0x10FFFF, and
    // encoded surrogates.
    if (value < smallest[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
    code = value;
    return length;
}

void AppendUtf8(std::string& out, char32_t code) {
    // Raw-byte codes go back out as the single byte they came from, which keeps ToCodePoints and
    // FromCodePoints inverse.
    if (code >= RawByteBase && code <= RawByteBase + 0x7F) {
        out += static_cast<char>(0x80 + (code - RawByteBase));
    } else if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// The Unicode case tables of the C.UTF-8 locale, independent of the process's own locale.
locale_t UnicodeLocale() {
    // Created once on first use. If newlocale fails it returns a null locale_t, and the callers
    // fall back to ASCII-only case mapping.
    static locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t{});
    return locale;
}

char32_t UpperOf(char32_t code) {
    // Raw-byte codes are left alone so a case change cannot turn them into other characters.
    if (code >= RawByteBase && code <= RawByteBase + 0x7F) return code;
    if (locale_t locale = UnicodeLocale()) return static_cast<char32_t>(towupper_l(static_cast<wint_t>(code), locale));
    return code >= 'a' && code <= 'z' ? code - 32 : code;
}

char32_t LowerOf(char32_t code) {
    if (code >= RawByteBase && code <= RawByteBase + 0x7F) return code;
    if (locale_t locale = UnicodeLocale()) return static_cast<char32_t>(towlower_l(static_cast<wint_t>(code), locale));
    return code >= 'A' && code <= 'Z' ? code + 32 : code;
}

std::u32string Folded(std::u32string text, VbCompareMethod compare) {
    // Only text comparison folds; binary comparison keeps the codes. Folding maps one code point
    // to one, so an index into the folded copy is valid in the original.
    if (compare == vbTextCompare)
        for (char32_t& code : text) code = UpperOf(code);
    return text;
}

// Position (0-based) of find in text at or after from, or npos.
size_t FindFrom(const std::u32string& text, const std::u32string& find, size_t from) {
    // A from equal to the length is allowed, so an empty find still matches at the very end.
    return from > text.size() ? std::u32string::npos : text.find(find, from);
}

bool IsAscii(std::string_view text) {
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

// Byte offset of the character `characters` characters after the start (or the end of the text).
size_t ByteOffset(std::string_view text, size_t characters) {
    size_t offset = 0;
    // An invalid byte counts as one character, as ToCodePoints turns it into one code. Asking past
    // the end stops at text.size().
    for (; characters > 0 && offset < text.size(); --characters) {
        char32_t code = 0;
        size_t length = DecodeOne(text.substr(offset), code);
        offset += length == 0 ? 1 : length;
    }
    return offset;
}

void RequireNonNegative(int64_t value) {
    if (value < 0) Raise(err::InvalidProcedureCall);
}

std::string Trimmed(std::string_view text, bool left, bool right, std::string_view blanks) {
    size_t first = left ? text.find_first_not_of(blanks) : 0;
    if (first == std::string_view::npos) return {};
    // With only right trimming of all-blank text, last is npos and last - first + 1 wraps to 0, so
    // the result is empty.
    size_t last = right ? text.find_last_not_of(blanks) : text.size() - 1;
    return std::string(text.substr(first, last - first + 1));
}

}  // namespace

std::u32string ToCodePoints(std::string_view text) {
    std::u32string result;
    // Each code point takes at least one byte, so the byte count bounds the result's size.
    result.reserve(text.size());
    while (!text.empty()) {
        char32_t code = 0;
        size_t length = DecodeOne(text, code);
        if (length == 0) {
            // Bytes below 0x80 always decode, so only 0x80..0xFF reach here.
            code = RawByteBase + (static_cast<unsigned char>(text[0]) - 0x80);
            length = 1;
        }
        result += code;
        text.remove_prefix(length);
    }
    return result;
}

std::string FromCodePoints(std::u32string_view text) {
    std::string result;
    result.reserve(text.size());
    for (char32_t code : text) AppendUtf8(result, code);
    return result;
}

int64_t Len(std::string_view text) {
    int64_t count = 0;
    // Steps one character at a time through ByteOffset, so each invalid byte counts as one.
    for (size_t offset = 0; offset < text.size(); ++count) offset += ByteOffset(text.substr(offset), 1);
    return count;
}

std::string Mid(std::string_view text, int64_t start, std::optional<int64_t> length) {
    if (start < 1) Raise(err::InvalidProcedureCall);
    if (length) RequireNonNegative(*length);
    // A start past the end clamps to text.size() and gives empty text rather than an error.
    // Mid("héllo", 2, 2) is "él", three bytes from offset 1.
    size_t from = ByteOffset(text, static_cast<size_t>(start - 1));
    std::string_view rest = text.substr(from);
    return std::string(length ? rest.substr(0, ByteOffset(rest, static_cast<size_t>(*length))) : rest);
}

std::string Left(std::string_view text, int64_t length) {
    RequireNonNegative(length);
    return Mid(text, 1, length);
}

std::string Right(std::string_view text, int64_t length) {
    RequireNonNegative(length);
    int64_t total = Len(text);
    // A length at or above the character count clamps the start to 0, so Right("abc", 5) is "abc".
    return std::string(text.substr(ByteOffset(text, static_cast<size_t>(std::max<int64_t>(total - length, 0)))));
}

int64_t InStr(int64_t start, std::string_view text, std::string_view find, VbCompareMethod compare) {
    if (start < 1) Raise(err::InvalidProcedureCall);
    std::u32string haystack = Folded(ToCodePoints(text), compare);
    // An empty find matches at start itself while start is at most the length + 1; beyond that
    // FindFrom gives npos and the result is 0.
    size_t found = FindFrom(haystack, Folded(ToCodePoints(find), compare), static_cast<size_t>(start - 1));
    return found == std::u32string::npos ? 0 : static_cast<int64_t>(found) + 1;
}

int64_t InStr(std::string_view text, std::string_view find) { return InStr(1, text, find); }

int64_t InStrRev(std::string_view text, std::string_view find, int64_t start, VbCompareMethod compare) {
    // -1 means the whole text; any other start must be at least 1.
    if (start == 0 || start < -1) Raise(err::InvalidProcedureCall);
    std::u32string haystack = Folded(ToCodePoints(text), compare);
    std::u32string needle = Folded(ToCodePoints(find), compare);
    // end is how many leading characters the match must fit in. A start past the length returns 0,
    // and an empty find returns end.
    size_t end = start == -1 ? haystack.size() : static_cast<size_t>(start);
    if (end > haystack.size() || needle.size() > end) return 0;
    if (needle.empty()) return static_cast<int64_t>(end);
    // rfind from end - needle.size() finds the last match that ends within end. InStrRev("abcabc",
    // "bc", 4): end 4, the search from 2 finds index 1, result 2.
    size_t found = haystack.rfind(needle, end - needle.size());
    return found == std::u32string::npos ? 0 : static_cast<int64_t>(found) + 1;
}

std::string Replace(std::string_view text, std::string_view find, std::string_view replaceWith, int64_t start,
                    int64_t count, VbCompareMethod compare) {
    if (start < 1 || count < -1) Raise(err::InvalidProcedureCall);
    std::u32string codes = ToCodePoints(text);
    size_t from = static_cast<size_t>(start - 1);
    // The result begins at start: text before it is dropped, and a start past the end yields empty
    // text.
    if (from >= codes.size()) return {};
    std::u32string haystack = Folded(codes, compare);
    std::u32string needle = Folded(ToCodePoints(find), compare);
    std::u32string replacement = ToCodePoints(replaceWith);
    std::u32string result;
    size_t position = from;
    // count -1 replaces all and 0 none. An empty find skips the loop and returns the text from
    // start unchanged.
    for (int64_t done = 0; !needle.empty() && (count == -1 || done < count); ++done) {
        size_t found = FindFrom(haystack, needle, position);
        if (found == std::u32string::npos) break;
        // Copies from the unfolded codes, so untouched text keeps its case. Replace("abcabc", "b",
        // "X", 3) gives "caXc".
        result.append(codes, position, found - position);
        result += replacement;
        position = found + needle.size();
    }
    result.append(codes, position);
    return FromCodePoints(result);
}

std::vector<std::string> Split(std::string_view text, std::string_view delimiter, int64_t limit,
                               VbCompareMethod compare) {
    if (limit < -1) Raise(err::InvalidProcedureCall);
    std::vector<std::string> parts;
    // Empty text or limit 0 gives no parts at all; an empty delimiter gives the whole text as one
    // part.
    if (text.empty() || limit == 0) return parts;
    if (delimiter.empty()) return {std::string(text)};
    std::u32string codes = ToCodePoints(text);
    std::u32string haystack = Folded(codes, compare);
    std::u32string needle = Folded(ToCodePoints(delimiter), compare);
    size_t position = 0;
    // Stops at limit - 1 parts so the final push leaves at most limit, the last holding the rest:
    // Split("a,b,c", ",", 2) is {"a", "b,c"}. A trailing delimiter leaves an empty last part.
    while (limit == -1 || static_cast<int64_t>(parts.size()) < limit - 1) {
        size_t found = FindFrom(haystack, needle, position);
        if (found == std::u32string::npos) break;
        parts.push_back(FromCodePoints(std::u32string_view(codes).substr(position, found - position)));
        position = found + needle.size();
    }
    parts.push_back(FromCodePoints(std::u32string_view(codes).substr(position)));
    return parts;
}

std::string Join(const std::vector<std::string>& parts, std::string_view delimiter) {
    std::string result;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) result += delimiter;
        result += parts[i];
    }
    return result;
}

// Only spaces are trimmed; tabs stay.
std::string Trim(std::string_view text) { return Trimmed(text, true, true, " "); }
std::string LTrim(std::string_view text) { return Trimmed(text, true, false, " "); }
std::string RTrim(std::string_view text) { return Trimmed(text, false, true, " "); }

// Unlike Trim, also strips tabs, and returns a view into text that is valid only while text is.
std::string_view TrimBlanks(std::string_view text) {
    size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::string UCase(std::string_view text) {
    // ASCII-only text is changed byte by byte without decoding. Other text goes through code
    // points, and raw bytes stay as they were.
    if (IsAscii(text)) {
        std::string result(text);
        for (char& c : result)
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
        return result;
    }
    std::u32string codes = ToCodePoints(text);
    for (char32_t& code : codes) code = UpperOf(code);
    return FromCodePoints(codes);
}

std::string LCase(std::string_view text) {
    if (IsAscii(text)) {
        std::string result(text);
        for (char& c : result)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
        return result;
    }
    std::u32string codes = ToCodePoints(text);
    for (char32_t& code : codes) code = LowerOf(code);
    return FromCodePoints(codes);
}

// Compares after upper-casing both sides with UCase.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) { return UCase(a) == UCase(b); }

std::string Space(int64_t count) {
    RequireNonNegative(count);
    return std::string(static_cast<size_t>(count), ' ');
}

std::string String(int64_t count, std::string_view character) {
    RequireNonNegative(count);
    if (character.empty()) Raise(err::InvalidProcedureCall);
    std::u32string codes = ToCodePoints(character);
    // Only the first character is repeated: String(3, "ab") is "aaa".
    return FromCodePoints(std::u32string(static_cast<size_t>(count), codes[0]));
}

int32_t AscW(std::string_view text) {
    if (text.empty()) Raise(err::InvalidProcedureCall);
    // An invalid leading byte gives its raw code, 0xDC80 to 0xDCFF.
    return static_cast<int32_t>(ToCodePoints(text)[0]);
}

std::string ChrW(int32_t code) {
    // The surrogate range, which holds the raw-byte codes, is rejected, so only real code points
    // are encoded.
    if (code < 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) Raise(err::InvalidProcedureCall);
    std::string result;
    AppendUtf8(result, static_cast<char32_t>(code));
    return result;
}

}  // namespace orvex::runtime
