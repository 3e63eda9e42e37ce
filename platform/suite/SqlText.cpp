/*
 * Reads SQL text lexically, passing over string literals, quoted names and comments. Scan is the
 * one tokenizer: it hands each position of plain SQL to a callback, and each quoted span to
 * another. HoldsOneStatement uses it to find code or quoted text after a semicolon.
 * PositionalMarkers uses it to turn ":NAME" markers into "?" and to record their names in order.
 */
#include "platform/suite/SqlText.h"

#include <cctype>
#include <functional>

#include "platform/runtime/Strings.h"

namespace orvex::suite {

namespace {

// These are the characters a ":NAME" marker's name may hold after the colon.
bool IsNameCharacter(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '#' || c == '@' || c == '$';
}

// Calls code(position) for every character of the text that is SQL itself (not inside a literal, a
// quoted name or a comment), and quoted(position, length) for every literal or quoted name; code may
// return false to stop.
void Scan(std::string_view sql, const std::function<bool(size_t)>& code,
          const std::function<void(size_t, size_t)>& quoted = {}) {
    size_t i = 0;
    while (i < sql.size()) {
        const char c = sql[i];
        if (c == '\'' || c == '"') {
            size_t end = i + 1;
            while (end < sql.size()) {
                // A doubled quote stays inside the literal, so 'it''s' is one span.
                if (sql[end] == c && end + 1 < sql.size() && sql[end + 1] == c) {
                    end += 2;  // a doubled quote stands for itself
                } else if (sql[end] == c) {
                    break;
                } else {
                    ++end;
                }
            }
            // An unterminated literal or name runs to the end of the text.
            end = std::min(end + 1, sql.size());
            if (quoted) quoted(i, end - i);
            i = end;
        } else if (sql.substr(i, 2) == "--") {
            const size_t end = sql.find('\n', i);
            // A line comment ends after its newline, or at the end of the text.
            i = end == std::string_view::npos ? sql.size() : end + 1;
        } else if (sql.substr(i, 2) == "/*") {
            const size_t end = sql.find("*/", i + 2);
            // An unterminated block comment hides the rest of the text.
            i = end == std::string_view::npos ? sql.size() : end + 2;
        } else {
            if (!code(i)) return;
            ++i;
        }
    }
}

}  // namespace

// For example, "SELECT 1; -- x" and "SELECT 1;;" hold one statement, but "SELECT 1; SELECT 2" and
// "SELECT 1; 'a'" do not. Any literal after a semicolon counts as more.
bool SqlText::HoldsOneStatement(std::string_view sql) {
    bool ended = false;
    bool more = false;
    Scan(sql,
         [&](size_t i) {
             const char c = sql[i];
             if (c == ';') {
                 ended = true;
             } else if (ended && !std::isspace(static_cast<unsigned char>(c))) {
                 more = true;
             }
             return !more;
         },
         [&](size_t, size_t) { more = more || ended; });
    return !more;
}

std::string SqlText::PositionalMarkers(std::string_view sql, std::vector<std::string>& names) {
    std::string text;
    size_t copied = 0;
    size_t skipTo = 0;
    Scan(sql, [&](size_t i) {
        if (i < skipTo) return true;
        if (sql[i] == '?') {
            names.emplace_back();
        } else if (sql[i] == ':' && i + 1 < sql.size() && IsNameCharacter(sql[i + 1]) &&
                   (i == 0 || sql[i - 1] != ':')) {
            size_t end = i + 1;
            while (end < sql.size() && IsNameCharacter(sql[end])) ++end;
            names.emplace_back(sql.substr(i + 1, end - i - 1));
            // The text is built from the slices between markers, so literals and comments are
            // copied unchanged; the tail is appended at the end.
            text.append(sql.substr(copied, i - copied));
            text += '?';
            copied = end;
            skipTo = end;
        }
        return true;
    });
    text.append(sql.substr(copied));
    return text;
}

}  // namespace orvex::suite
