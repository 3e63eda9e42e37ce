// Command lines of the registry tool orvexreg: the input is the arguments, separated by NULs, and the
// lines answered to its questions come after a second NUL in a row. Every command ends with one of its
// exit codes, and a command that does not succeed says why.
#include <algorithm>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/Error.h"
#include "platform/win32/RegCommand.h"
#include "tests/fuzz/FuzzCheck.h"
#include "tests/fuzz/FuzzMachine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using orvex::fuzz::Check;
    orvex::fuzz::FuzzMachine::Scratch();  // the hives are the temporary machine's
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const size_t answersAt = input.find(std::string_view("\0\0", 2));
    const std::string_view command = input.substr(0, answersAt);
    std::vector<std::string> arguments;
    for (size_t start = 0; start <= command.size();) {
        const size_t end = std::min(command.find('\0', start), command.size());
        arguments.emplace_back(command.substr(start, end - start));
        start = end + 1;
    }
    std::istringstream answers(answersAt == std::string_view::npos ? std::string() : std::string(input.substr(answersAt + 2)));
    std::ostringstream out, err;
    try {
        const int code = orvex::win32::RunRegCommand(arguments, answers, out, err);
        Check(code == 0 || code == 1 || code == 2);
        if (code != 0) Check(!err.str().empty() || !out.str().empty());
    } catch (const orvex::runtime::Error&) {
        // refused with the system's error: a defined result
    }
    return 0;
}
