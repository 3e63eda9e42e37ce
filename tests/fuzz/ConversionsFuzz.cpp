// Text into the runtime's conversions and Format: the input is a value and a format text, split at the
// first NUL (or all value); every combination gives a text or the system's error.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/runtime/Conversions.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Format.h"

namespace {

template <class Action>
void Try(Action action) {
    try {
        action();
    } catch (const orvex::runtime::Error&) {
        // refused with the system's error: a defined result
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace orvex::runtime;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const size_t nul = input.find('\0');
    const std::string value(input.substr(0, nul));
    const std::string format(nul == std::string_view::npos ? std::string_view{} : input.substr(nul + 1));
    Try([&] { Format(Variant(value), format); });
    Try([&] { Format(Variant(CDbl(Variant(value))), format); });
    Try([&] { Format(Variant(CDate(Variant(value))), format); });
    Try([&] { Format(Variant(CDec(Variant(value))), format); });
    Try([&] { Format(Variant(CLng(Variant(value))), format); });
    return 0;
}
