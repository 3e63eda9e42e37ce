#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvex::runtime {

// The runtime's text functions over UTF-8 text. Lengths and positions count Unicode characters, not
// bytes, and positions start at 1. Bytes that are no valid UTF-8 count as one character each and come
// back unchanged.

enum VbCompareMethod : int32_t {
    vbBinaryCompare = 0,  // by character code, letter case counts
    vbTextCompare = 1,    // letter case ignored
};

// Unicode characters of UTF-8 text and back (invalid bytes are kept as U+DC80 + byte and written back
// as the byte itself).
std::u32string ToCodePoints(std::string_view text);
std::string FromCodePoints(std::u32string_view text);

int64_t Len(std::string_view text);
// Error 5 when start is below 1 or a length is negative.
std::string Mid(std::string_view text, int64_t start, std::optional<int64_t> length = std::nullopt);
std::string Left(std::string_view text, int64_t length);
std::string Right(std::string_view text, int64_t length);

// Position of find in text from start, or 0; an empty find gives start when start is within the text
// or just after it. Error 5 when start is below 1.
int64_t InStr(int64_t start, std::string_view text, std::string_view find, VbCompareMethod compare = vbBinaryCompare);
int64_t InStr(std::string_view text, std::string_view find);
// Position of the last find ending at or before start (-1: the end), or 0; an empty find gives that
// end. Error 5 when start is 0 or below -1.
int64_t InStrRev(std::string_view text, std::string_view find, int64_t start = -1,
                 VbCompareMethod compare = vbBinaryCompare);

// Replaces up to count (-1: all) occurrences of find, searching from start; the result begins at start.
std::string Replace(std::string_view text, std::string_view find, std::string_view replaceWith, int64_t start = 1,
                    int64_t count = -1, VbCompareMethod compare = vbBinaryCompare);
// Parts between delimiters, empty parts kept; at most limit parts (-1: all), the last holding the rest.
// Empty text gives no parts; an empty delimiter gives the whole text as one part.
std::vector<std::string> Split(std::string_view text, std::string_view delimiter = " ", int64_t limit = -1,
                               VbCompareMethod compare = vbBinaryCompare);
std::string Join(const std::vector<std::string>& parts, std::string_view delimiter = " ");

// Trim family: spaces only, as the runtime trims.
std::string Trim(std::string_view text);
std::string LTrim(std::string_view text);
std::string RTrim(std::string_view text);
// Spaces and tabs around text, for reading numbers and dates.
std::string_view TrimBlanks(std::string_view text);

// Unicode-aware letter case.
std::string UCase(std::string_view text);
std::string LCase(std::string_view text);
bool EqualsIgnoringCase(std::string_view a, std::string_view b);

std::string Space(int64_t count);
// count copies of the first character of character; error 5 when character is empty or count negative.
std::string String(int64_t count, std::string_view character);
// Code of the first character (error 5 for empty text) and the character of a code (error 5 outside
// Unicode).
int32_t AscW(std::string_view text);
std::string ChrW(int32_t code);

}  // namespace orvex::runtime
