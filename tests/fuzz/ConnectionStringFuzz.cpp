// Connection strings in the per-user setting "ConnectionString": any text is taken as it is stored or
// refused with the system's error when it hands the driver a password; text that names no password
// anywhere is never refused.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/forms/Settings.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Strings.h"
#include "platform/suite/ODBCConnection.h"
#include "tests/fuzz/FuzzCheck.h"
#include "tests/fuzz/FuzzMachine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace orvex;
    using fuzz::Check;
    fuzz::FuzzMachine::Scratch();  // the settings go to the temporary machine
    ::unsetenv("ORVEX_ODBC");
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string upper = runtime::UCase(text);
    const bool namesPassword = upper.find("PWD") != std::string::npos || upper.find("PASSW") != std::string::npos;
    const std::string attribute = suite::PasswordAttribute(text);
    if (!namesPassword) Check(attribute.empty());
    try {
        forms::SaveSetting("Tolvane, Ltd\\ORVEX", "Database", "ConnectionString", text);
    } catch (const runtime::Error&) {
        return 0;  // a setting the store refuses: a defined result
    }
    const std::string stored = forms::GetSetting("Tolvane, Ltd\\ORVEX", "Database", "ConnectionString", "");
    const bool refuse = !suite::PasswordAttribute(stored).empty();
    try {
        Check(suite::ODBCConnection::ConfiguredConnectionString() == stored && !refuse);
    } catch (const runtime::Error&) {
        Check(refuse);
    }
    return 0;
}
