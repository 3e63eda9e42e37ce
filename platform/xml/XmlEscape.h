#pragma once
#include <string>
#include <string_view>

namespace orvex::xml {

// Where an escaped text stands, which decides what must be escaped for it to read back unchanged.
enum class EscapeFor {
    // Element content: "&", "<", ">" and the carriage return (which a parser reads as a line end).
    ElementText,
    // An attribute value: also the double quote, tab and line feed, which a parser would normalise.
    AttributeValue,
    // Text of an HTML page: "&", "<", ">" and the double quote; white space, which HTML keeps as
    // written, stays as it is.
    HtmlText,
};

// Appends text escaped for where it stands.
void AppendEscaped(std::string& out, std::string_view text, EscapeFor where);

// Whether the text holds only XML whitespace (space, tab, line feed, carriage return); True when empty.
bool IsXmlWhitespace(std::string_view text);

}  // namespace orvex::xml
