/*
 * Escapes text for where it stands by copying runs of unchanged characters and splicing in an
 * entity or character reference for each character that needs one, and tests whether text holds
 * only XML whitespace.
 */
#include "platform/xml/XmlEscape.h"

#include <algorithm>

namespace orvex::xml {

void AppendEscaped(std::string& out, std::string_view text, EscapeFor where) {
    const bool attribute = where == EscapeFor::AttributeValue, html = where == EscapeFor::HtmlText;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char* replacement = nullptr;
        switch (text[i]) {
            case '&': replacement = "&amp;"; break;
            case '<': replacement = "&lt;"; break;
            case '>': replacement = "&gt;"; break;
            case '"': replacement = attribute || html ? "&quot;" : nullptr; break;
            case '\t': replacement = attribute ? "&#9;" : nullptr; break;
            case '\n': replacement = attribute ? "&#10;" : nullptr; break;
            // Element content and attribute values escape the carriage return, since a parser
            // reads it as a line end, while HTML text keeps it as written.
            case '\r': replacement = html ? nullptr : "&#13;"; break;
            default: break;
        }
        if (replacement == nullptr) continue;
        // Copies the run since the last replaced character, then the reference: "a<b" gives "a",
        // "&lt;", then "b" from the final append.
        out.append(text.data() + start, i - start);
        out += replacement;
        start = i + 1;
    }
    out.append(text.data() + start, text.size() - start);
}

bool IsXmlWhitespace(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; });
}

}  // namespace orvex::xml
