#pragma once
#include <string>
#include <string_view>

namespace orvex::runtime {

// Narrow text in files is in the system code page: UTF-8 unless the environment variable
// ORVEX_CODEPAGE names another encoding ("CP1252", "ISO-8859-1", or a Windows code page number such
// as "1252"). Text in memory is always UTF-8.

// The iconv name of the system code page ("UTF-8" by default).
std::string SystemCodePage();

// Bytes read from a file, as UTF-8. A byte that the code page does not define becomes U+FFFD; in the
// UTF-8 code page the bytes pass unchanged.
std::string FromCodePage(std::string_view bytes);
// UTF-8 text as bytes in the code page for a file. A character the code page cannot show becomes "?".
std::string ToCodePage(std::string_view text);

// The same with a named code page; error 5 when iconv does not know the name.
std::string FromCodePage(std::string_view bytes, const std::string& codePage);
std::string ToCodePage(std::string_view text, const std::string& codePage);

}  // namespace orvex::runtime
