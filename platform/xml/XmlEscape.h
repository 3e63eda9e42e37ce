#pragma once
#include <string>
#include <string_view>

namespace orvex::xml {

// Appends text escaped for XML so that it reads back unchanged: "&", "<", ">" and the carriage return
// (which a parser reads as a line end) always; in an attribute value also the double quote, tab and line
// feed, which a parser would normalise.
void AppendEscaped(std::string& out, std::string_view text, bool attribute);

// Whether the text holds only XML whitespace (space, tab, line feed, carriage return); True when empty.
bool IsXmlWhitespace(std::string_view text);

}  // namespace orvex::xml
