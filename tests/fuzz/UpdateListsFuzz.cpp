// The update program's lists (PossiblyRunningApps.ini, UpdateWardenFilelist.ini) as they are read:
// line by line in the system code page, and as a whole list, each line split at "=".
#include <cstdint>
#include <string>

#include "platform/runtime/Error.h"
#include "platform/runtime/Strings.h"
#include "platform/win32/TextFileReader.h"
#include "tests/fuzz/FuzzMachine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using orvex::win32::TextFileReader;
    const std::string list = orvex::fuzz::FuzzMachine::WriteInput("list.ini", data, size).string();
    try {
        TextFileReader reader(list);
        while (!reader.AtEnd()) orvex::runtime::Split(reader.LineInput(), "=");
        for (const std::string& line : TextFileReader::ReadLines(list)) orvex::runtime::Split(line, "=");
    } catch (const orvex::runtime::Error&) {
        // refused with the system's error: a defined result
    }
    return 0;
}
