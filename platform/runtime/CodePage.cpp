#include "platform/runtime/CodePage.h"

#include <iconv.h>

#include <cerrno>
#include <cstdlib>
#include <memory>

#include "platform/runtime/Error.h"
#include "platform/runtime/Strings.h"

namespace orvex::runtime {
namespace {

bool IsUtf8(const std::string& codePage) {
    std::string upper = UCase(codePage);
    return upper == "UTF-8" || upper == "UTF8" || upper == "65001" || upper == "CP65001";
}

// Converts with iconv; input that cannot be converted is skipped one unit at a time (one byte, or
// one UTF-8 character when the input is UTF-8) and `replacement` written in its place.
std::string Convert(std::string_view input, const std::string& from, const std::string& to,
                    std::string_view replacement, bool inputIsUtf8) {
    iconv_t handle = iconv_open(to.c_str(), from.c_str());
    if (handle == reinterpret_cast<iconv_t>(-1))
        Raise(err::InvalidProcedureCall, "Unknown code page: " + (IsUtf8(from) ? to : from));
    std::unique_ptr<void, int (*)(iconv_t)> closer(handle, iconv_close);
    std::string output;
    char buffer[4096];
    char* in = const_cast<char*>(input.data());
    size_t inLeft = input.size();
    while (true) {
        char* out = buffer;
        size_t outLeft = sizeof buffer;
        size_t result = inLeft > 0 ? iconv(handle, &in, &inLeft, &out, &outLeft) : iconv(handle, nullptr, nullptr, &out, &outLeft);
        output.append(buffer, static_cast<size_t>(out - buffer));
        if (result != static_cast<size_t>(-1)) {
            if (inLeft == 0) break;
            continue;
        }
        if (errno == E2BIG) continue;
        // EILSEQ or EINVAL (a sequence cut off at the end): replace one unit and go on.
        size_t unit = 1;
        if (inputIsUtf8) unit = FromCodePoints(ToCodePoints(std::string_view(in, inLeft)).substr(0, 1)).size();
        in += unit;
        inLeft -= unit;
        output += replacement;
        if (inLeft == 0) break;
    }
    return output;
}

}  // namespace

std::string SystemCodePage() {
    const char* name = std::getenv("ORVEX_CODEPAGE");
    if (!name || !*name) return "UTF-8";
    std::string codePage = name;
    bool number = codePage.find_first_not_of("0123456789") == std::string::npos;
    return number ? "CP" + codePage : codePage;
}

std::string FromCodePage(std::string_view bytes) { return FromCodePage(bytes, SystemCodePage()); }

std::string ToCodePage(std::string_view text) { return ToCodePage(text, SystemCodePage()); }

std::string FromCodePage(std::string_view bytes, const std::string& codePage) {
    if (IsUtf8(codePage)) return std::string(bytes);
    return Convert(bytes, codePage, "UTF-8", "\xEF\xBF\xBD", false);
}

std::string ToCodePage(std::string_view text, const std::string& codePage) {
    if (IsUtf8(codePage)) return std::string(text);
    return Convert(text, "UTF-8", codePage, "?", true);
}

}  // namespace orvex::runtime
