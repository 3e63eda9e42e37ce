/*
 * Drives the reg-style command in process, through RunRegCommand with string streams in place of
 * the console, and as the built orvexreg program started from a shell. Operation and root names
 * match without regard to case, so hkey_local_machine and HKLM reach the same hive, and what the
 * command writes is read back through Registry directly. Exit code 0 means success, 1 a declined
 * prompt or an entry that is not there, and 2 bad syntax; failures write a message on the error
 * stream.
 */
#include "platform/win32/RegCommand.h"
#include "platform/win32/Registry.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <sys/wait.h>

namespace orvex::win32 {
namespace {

// Exit code plus everything one run wrote to its output and error streams.
struct Outcome {
    int code;
    std::string out, err;
};

// The answers text is the command's input, so a test can reply to confirmation prompts.
Outcome Reg(std::vector<std::string> arguments, const std::string& answers = "") {
    std::istringstream in(answers);
    std::ostringstream out, err;
    int code = RunRegCommand(arguments, in, out, err);
    return {code, out.str(), err.str()};
}

TEST(RegCommandTest, AddQueryAndDeleteValues) {
    EXPECT_EQ(Reg({"add", "HKLM\\SOFTWARE\\Tolvane, Ltd", "/v", "DebugMode", "/d", "UpdateWarden"}).code, 0);
    // 0x2A is read as hexadecimal REG_DWORD data, so 42 is stored; the lookup below with
    // all-lower-case key and value names still finds it.
    EXPECT_EQ(Reg({"ADD", "hkey_local_machine\\Software\\Tolvane, Ltd\\", "/v", "Count", "/t", "reg_dword", "/d", "0x2A"}).code, 0);
    EXPECT_EQ(Registry::GetValue(RegistryRoot::LocalMachine, "software\\tolvane, ltd", "count"), RegistryValue::DWord(42));

    Outcome query = Reg({"query", "HKLM\\Software\\Tolvane, Ltd", "/v", "debugmode"});
    EXPECT_EQ(query.code, 0);
    // Output gives the full root name and key path, then each value indented four spaces with
    // name, type and data four spaces apart; the names echo the spelling used in the query,
    // debugmode, not the stored DebugMode.
    EXPECT_NE(query.out.find("HKEY_LOCAL_MACHINE\\Software\\Tolvane, Ltd\n    debugmode    REG_SZ    UpdateWarden"),
              std::string::npos)
        << query.out;
    // Without /v the query also lists subkeys, so the child key shows up under HKLM\Software.
    Outcome all = Reg({"query", "HKLM\\Software"});
    EXPECT_NE(all.out.find("HKEY_LOCAL_MACHINE\\Software\\Tolvane, Ltd\n"), std::string::npos) << all.out;

    // Without /f an overwrite and a delete ask first.
    EXPECT_EQ(Reg({"add", "HKLM\\Software\\Tolvane, Ltd", "/v", "DebugMode", "/d", "x"}, "no\n").code, 1);
    EXPECT_EQ(Registry::GetValue(RegistryRoot::LocalMachine, "Software\\Tolvane, Ltd", "DebugMode")->text, "UpdateWarden");
    // Answering yes lets the delete go ahead without /f.
    EXPECT_EQ(Reg({"delete", "HKLM\\Software\\Tolvane, Ltd", "/v", "DebugMode"}, "yes\n").code, 0);
    EXPECT_FALSE(Registry::GetValue(RegistryRoot::LocalMachine, "Software\\Tolvane, Ltd", "DebugMode"));
    // /f skips the prompt but not the existence check; nothing in this test creates HKCU\Software,
    // so the delete exits 1.
    EXPECT_EQ(Reg({"delete", "HKCU\\Software", "/f"}).code, 1);
}

TEST(RegCommandTest, BadArgumentsAndMissingEntriesFailClearly) {
    // Each case gives the arguments, the exit code and a fragment the error stream must contain; a
    // bare root such as HKLM is refused because values need a key below it.
    const struct {
        std::vector<std::string> arguments;
        int code;
        const char* message;
    } cases[] = {
        {{}, 2, "Invalid syntax"},
        {{"list", "HKLM\\x"}, 2, "unknown operation"},
        {{"query", "HKXX\\Software"}, 2, "must start with HKLM or HKCU"},
        {{"add", "HKLM\\Software", "/v"}, 2, "/V needs a value"},
        {{"add", "HKLM\\Software", "/v", "n", "/t", "REG_DWORD", "/d", "12x"}, 2, "REG_DWORD data"},
        {{"add", "HKLM\\Software", "/v", "n", "/t", "REG_QWORD", "/d", "1"}, 2, "unsupported type"},
        {{"add", "HKLM", "/v", "n"}, 2, "a key below the root"},
        {{"query", "HKLM\\Software", "/x"}, 2, "unknown option"},
        {{"query", "HKLM\\Nowhere"}, 1, "unable to find"},
        {{"query", "HKLM", "/v", "missing"}, 1, "unable to find"},
        {{"delete", "HKCU\\Nowhere", "/v", "x", "/f"}, 1, "unable to find"},
    };
    for (const auto& c : cases) {
        Outcome outcome = Reg(c.arguments);
        EXPECT_EQ(outcome.code, c.code) << outcome.err;
        EXPECT_NE(outcome.err.find(c.message), std::string::npos) << outcome.err;
    }
}

// Runs the orvexreg binary through the shell, so quoting and argument splitting are checked end to
// end; WEXITSTATUS takes the exit code out of the status std::system returns.
TEST(RegCommandTest, ProgramWorksFromAShell) {
    auto tool = testing::TestEnvironment::BinaryFolder() / "orvexreg";
    std::string add = tool.string() + " add 'HKLM\\Software\\Microsoft\\Windows\\CurrentVersion' /v ProgramFilesDir /d 'D:\\Apps' /f >/dev/null";
    EXPECT_EQ(WEXITSTATUS(std::system(add.c_str())), 0);
    EXPECT_EQ(Registry::GetValue(RegistryRoot::LocalMachine, "Software\\Microsoft\\Windows\\CurrentVersion", "ProgramFilesDir")->text,
              "D:\\Apps");
    // A missing key exits 1 from the shell as well; its message is thrown away.
    std::string missing = tool.string() + " query 'HKLM\\Nowhere' 2>/dev/null";
    EXPECT_EQ(WEXITSTATUS(std::system(missing.c_str())), 1);
}

}  // namespace
}  // namespace orvex::win32
