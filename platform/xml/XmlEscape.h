#pragma once
#include <string>
#include <string_view>

namespace orvex::xml {

// Appends text escaped for XML: "&", "<" and ">" always; in an attribute value also the double quote,
// tab, line feed and carriage return, so that the value reads back unchanged.
void AppendEscaped(std::string& out, std::string_view text, bool attribute);

// Whether the text holds only XML whitespace (space, tab, line feed, carriage return); True when empty.
bool IsXmlWhitespace(std::string_view text);

}  // namespace orvex::xml
