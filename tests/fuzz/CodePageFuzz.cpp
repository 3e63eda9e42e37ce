// Bytes of files in code pages other than UTF-8: the input's first byte picks the code page, the rest
// is read from it as bytes and, as UTF-8 text, written to it. Bytes the page defines read back to the
// same bytes; text the page can hold comes back from it unchanged.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/runtime/CodePage.h"
#include "platform/runtime/Error.h"
#include "tests/fuzz/FuzzCheck.h"

namespace {

// Single-byte pages, where one byte is one character and the same character is always the same byte,
// then multi-byte pages, which must only read and write without fault.
const char* const pages[] = {"CP1252", "ISO-8859-1", "ISO-8859-15", "CP437", "CP850", "CP1250", "CP1251",
                             "CP932", "GBK", "UTF-16LE"};
constexpr size_t singleBytePages = 7;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace orvex::runtime;
    using orvex::fuzz::Check;
    if (size < 1) return 0;
    const size_t page = data[0] % (sizeof(pages) / sizeof(pages[0]));
    const std::string codePage = pages[page];
    const std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);
    try {
        const std::string text = FromCodePage(input, codePage);
        const std::string bytes = ToCodePage(input, codePage);
        if (page >= singleBytePages) return 0;
        // Every byte the page defines is one character, read back to the same byte.
        if (text.find("\xEF\xBF\xBD") == std::string::npos) Check(ToCodePage(text, codePage) == input);
        // Text with no character the page lacks (no "?" added) comes back unchanged.
        if (std::ranges::count(bytes, '?') == std::ranges::count(input, '?')) Check(FromCodePage(bytes, codePage) == input);
    } catch (const Error&) {
        // refused with the system's error: a defined result
    }
    return 0;
}
