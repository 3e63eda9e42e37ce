/*
 * Tests the file-backed registry: one text hive per root, used through Registry and through the
 * Win32-style Reg* calls. Keys match without regard to case, every value type keeps its exact
 * bytes through a rewrite, and a hive with a bad line raises error 75 naming the line and stays
 * untouched on disk. A writer killed inside FileReplacement::Replace leaves the old hive, and the
 * next Registry write removes its stray file. Further tests cover query buffer sizes, access
 * rights by handle and by account, the user hive's permissions, non-regular files at the hive path
 * and several processes writing at once.
 */
#include "platform/runtime/Error.h"
#include "platform/win32/FileReplacement.h"
#include "platform/win32/Registry.h"
#include "platform/win32/RegistryApi.h"
#include "tests/support/TestEnvironment.h"
#include "tests/win32/Unprivileged.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <functional>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace orvex::win32 {
namespace {

using testing::TestEnvironment;
constexpr RegistryRoot Machine = RegistryRoot::LocalMachine;

// Reads the file in binary, so line endings and NUL bytes compare exactly.
std::string FileText(const std::filesystem::path& file) {
    std::ostringstream text;
    text << std::ifstream(file, std::ios::binary).rdbuf();
    return text.str();
}

TEST(RegistryTest, HivesLiveInTheMachineAndUserFolders) {
    // The machine hive is under root/registry of the test folder and the user hive under
    // config/orvex.
    EXPECT_EQ(Registry::HiveFile(Machine), TestEnvironment::Folder() / "root/registry/machine.reg");
    EXPECT_EQ(Registry::HiveFile(RegistryRoot::CurrentUser), TestEnvironment::Folder() / "config/orvex/user.reg");
}

TEST(RegistryTest, ValuesSurviveTheTextFileWithCaseInsensitiveKeys) {
    // The trailing backslash must not matter: the same key is later named in other case, with a
    // leading backslash and with a doubled separator.
    const std::string key = "SOFTWARE\\Tolvane, Ltd\\";
    // Data chosen to stress the text form: quotes, CR LF, a tab and = ; [ ] inside a string, an
    // expand string, a DWORD with the top bit set, binary holding NUL and 0xff, a raw type-7 value
    // with embedded NULs, and an empty string.
    const RegistryValue values[] = {
        RegistryValue::String("C:\\Program Files \"quoted\"\r\nnext\t=;[x]"),
        RegistryValue::String("%PROGRAMFILES%\\x", REG_EXPAND_SZ),
        RegistryValue::DWord(0xDEADBEEF),
        RegistryValue::Binary(std::string("\0\x01\xff", 3)),
        RegistryValue{7, std::string("a\0b\0\0", 5), 0},
        RegistryValue::String(""),
    };
    for (size_t i = 0; i < std::size(values); ++i) Registry::SetValue(Machine, key, "Value" + std::to_string(i), values[i]);
    // The empty value name sets the key's default value.
    Registry::SetValue(Machine, key, "", RegistryValue::String("default"));
    for (size_t i = 0; i < std::size(values); ++i)
        EXPECT_EQ(Registry::GetValue(Machine, "software\\TOLVANE, LTD", "value" + std::to_string(i)), values[i]) << i;
    EXPECT_EQ(Registry::GetValue(Machine, "\\Software\\\\Tolvane, Ltd", "")->text, "default");
    // Value0, the first value set, is listed first, ahead of the default value set last.
    EXPECT_EQ(Registry::EnumerateValues(Machine, key).front().first, "Value0");
    // Subkeys come back spelled as they were created, not as the query spells them.
    EXPECT_EQ(Registry::EnumerateSubKeys(Machine, "software"), std::vector<std::string>{"Tolvane, Ltd"});
    HKEY created = 0;
    // A key name holding a line break cannot be stored in the text hive, so creating it fails; the
    // next call confirms the hive still reads with all seven values.
    EXPECT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "Software\\Line\nBreak", KEY_ALL_ACCESS, &created),
              static_cast<LONG>(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(Registry::EnumerateValues(Machine, key).size(), std::size(values) + 1);  // the hive still reads
    // Deleting the parent key takes the subkey with it.
    EXPECT_TRUE(Registry::DeleteKey(Machine, "SOFTWARE"));
    EXPECT_FALSE(Registry::KeyExists(Machine, key));
}

TEST(RegistryTest, BadlyEditedHiveNamesTheLineAndIsNeverRewritten) {
    const struct {
        const char* line;
        const char* problem;
    } cases[] = {
        {"[Software\\Broken", "must end with"},
        {"\"Name\"=\"unterminated", "does not end"},
        {"\"Name\"=dword:xyz", "hexadecimal"},
        {"\"Name\"=\"a\\q\"", "unknown escape"},
        {"\"Name\" \"x\"", "\"=\""},
        {"Name=\"x\"", "quoted text"},
        {"\"Name\"=\"x\" trailing", "unexpected text"},
        {"\"Name\"=hex:01;02", "\",\""},
    };
    auto file = Registry::HiveFile(Machine);
    std::filesystem::create_directories(file.parent_path());
    for (const auto& c : cases) {
        std::string text = std::string("; hand-edited\n[Software]\n\"Kept\"=\"yes\"\n") + c.line + "\n";
        std::ofstream(file, std::ios::binary) << text;
        try {
            // A write reads the whole hive first, so it fails on the bad line with error 75
            // instead of replacing the file.
            Registry::SetValue(Machine, "Software", "New", RegistryValue::String("x"));
            ADD_FAILURE() << c.line;
        } catch (const runtime::Error& error) {
            EXPECT_EQ(error.Number(), 75);
            EXPECT_NE(error.Description().find("line 4"), std::string::npos) << error.Description();
            EXPECT_NE(error.Description().find(c.problem), std::string::npos) << error.Description();
        }
        EXPECT_EQ(FileText(file), text) << c.line;
        HKEY key = 0;
        // The Reg* layer reports the same broken hive as ERROR_BADDB.
        EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software", 0, KEY_READ, &key), static_cast<LONG>(ERROR_BADDB));
    }
}

TEST(RegistryTest, EveryValueTypeIsWrittenBackAsItWasRead) {
    // Only the string, expand and dword forms are named here; every other type, up to
    // hex(ffffffff), is written as hex(n) with its bytes, and a file in exactly this form must
    // come back unchanged.
    const std::string text =
        "; ORVEX registry hive\n"
        "\n[Software]\n"
        "\"None\"=hex(0):\n"
        "\"Text\"=\"a\\\\b\"\n"
        "\"Expand\"=expand:\"%TEMP%\"\n"
        "\"Binary\"=hex:00,ff\n"
        "\"Number\"=dword:0000002a\n"
        "\"BigEndian\"=hex(5):00,00,00,2a\n"
        "\"Multi\"=hex(7):61,00,00\n"
        "\"Resources\"=hex(8):01\n"
        "\"Full\"=hex(9):02\n"
        "\"Requirements\"=hex(a):03\n"
        "\"Quad\"=hex(b):2a,00,00,00,00,00,00,00\n"
        "\"Twelve\"=hex(c):04\n"
        "\"Sixteen\"=hex(10):05\n"
        "\"Highest\"=hex(ffffffff):06\n";
    auto file = Registry::HiveFile(Machine);
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
    // An unrelated change rewrites every value; twice, so that a drift would show.
    for (int round = 0; round < 2; ++round) {
        // Creating and removing Other leaves the values as they were, so any change in the file
        // can only come from how they are written back.
        Registry::SetValue(Machine, "Other", "x", RegistryValue::DWord(1));
        EXPECT_TRUE(Registry::DeleteKey(Machine, "Other"));
        EXPECT_EQ(FileText(file), text);
    }
    // The number in hex(...) is hexadecimal: hex(b) reads as type 11 and hex(10) as type 16.
    EXPECT_EQ(Registry::GetValue(Machine, "Software", "Quad")->type, 11u);
    EXPECT_EQ(Registry::GetValue(Machine, "Software", "Sixteen")->type, 16u);
}

TEST(RegistryTest, AWriterKilledBeforeItsRenameLeavesTheHiveAndItsStrayIsRemoved) {
    Registry::SetValue(Machine, "Software", "Kept", RegistryValue::String("yes"));
    auto file = Registry::HiveFile(Machine);
    const std::string before = FileText(file);
    // The forked child writes a partial header into the replacement and is killed by SIGKILL
    // before Replace can finish; _exit keeps a child that returns from ever running the rest of
    // the test.
    pid_t child = ::fork();
    if (child == 0) {
        FileReplacement::Replace(file, [](int fd) {
            if (::write(fd, "[Soft", 5) == 5) ::raise(SIGKILL);
        });
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // The child must have died by the signal for the checks below to mean anything.
    ASSERT_TRUE(WIFSIGNALED(status));
    // The hive keeps its bytes from before the killed write.
    EXPECT_EQ(FileText(file), before);
    auto names = [&] {
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(file.parent_path()))
            found.push_back(entry.path().filename().string());
        std::sort(found.begin(), found.end());
        return found;
    };
    EXPECT_EQ(names().size(), 3u);  // the hive, its lock and the stray
    // The next write removes the stray the killed child left, leaving only the hive and its lock,
    // and the earlier value is still there.
    Registry::SetValue(Machine, "Software", "Next", RegistryValue::String("written"));
    EXPECT_EQ(names(), (std::vector<std::string>{"machine.reg", "machine.reg.lock"}));
    EXPECT_EQ(Registry::GetValue(Machine, "Software", "Kept")->text, "yes");
}

TEST(RegistryTest, QueriesFollowTheBufferRules) {
    Registry::SetValue(Machine, "Software\\Microsoft\\Windows\\CurrentVersion", "ProgramFilesDir",
                       RegistryValue::String("D:\\Apps"));
    // 254 characters plus the terminating NUL fill the 255-byte buffer exactly; 255 characters
    // need 256 bytes.
    Registry::SetValue(Machine, "Software\\T", "Fits", RegistryValue::String(std::string(254, 'x')));
    Registry::SetValue(Machine, "Software\\T", "TooLong", RegistryValue::String(std::string(255, 'x')));
    Registry::SetValue(Machine, "Software\\T", "Number", RegistryValue::DWord(42));

    HKEY key = 0;
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "software\\microsoft\\windows\\currentversion\\", 0, KEY_READ, &key), 0);
    uint8_t buffer[255];
    DWORD size = 255, type = 0;
    EXPECT_EQ(RegQueryValueExA(key, "ProgramFilesDir", &type, buffer, &size), 0);
    // The size counts the NUL: the seven characters of D:\Apps plus one make 8.
    EXPECT_EQ(size, 8u);
    EXPECT_EQ(type, REG_SZ);
    EXPECT_STREQ(reinterpret_cast<char*>(buffer), "D:\\Apps");
    size = 255;
    EXPECT_EQ(RegQueryValueExA(key, "Missing", nullptr, buffer, &size), static_cast<LONG>(ERROR_FILE_NOT_FOUND));
    // A key opened with KEY_READ refuses writes with ERROR_ACCESS_DENIED.
    EXPECT_EQ(RegSetValueExA(key, "X", REG_SZ, buffer, 2), static_cast<LONG>(ERROR_ACCESS_DENIED));
    EXPECT_EQ(RegCloseKey(key), 0);
    // The first close ends the handle, so a second close reports ERROR_INVALID_HANDLE.
    EXPECT_EQ(RegCloseKey(key), static_cast<LONG>(ERROR_INVALID_HANDLE));

    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\T", 0, KEY_ALL_ACCESS, &key), 0);
    size = 255;
    EXPECT_EQ(RegQueryValueExA(key, "Fits", nullptr, buffer, &size), 0);
    EXPECT_EQ(size, 255u);
    size = 255;
    EXPECT_EQ(RegQueryValueExA(key, "TooLong", nullptr, buffer, &size), static_cast<LONG>(ERROR_MORE_DATA));
    // On ERROR_MORE_DATA the size is set to the 256 bytes the value needs.
    EXPECT_EQ(size, 256u);
    size = 255;
    EXPECT_EQ(RegQueryValueExA(key, "Number", &type, buffer, &size), 0);
    EXPECT_EQ(type, REG_DWORD);
    EXPECT_EQ(size, 4u);
    // A DWORD takes 4 bytes with the low-order byte first, so 42 appears in buffer[0].
    EXPECT_EQ(buffer[0], 42);
    const uint8_t expand[] = "%TEMP%\\x";
    // sizeof expand counts the trailing NUL, which the stored text does not keep.
    EXPECT_EQ(RegSetValueExA(key, "Expand", REG_EXPAND_SZ, expand, sizeof expand), 0);
    EXPECT_EQ(Registry::GetValue(Machine, "Software\\T", "Expand"), RegistryValue::String("%TEMP%\\x", REG_EXPAND_SZ));
    EXPECT_EQ(RegDeleteValueA(key, "Number"), 0);
    EXPECT_EQ(RegDeleteValueA(key, "Number"), static_cast<LONG>(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(RegCloseKey(key), 0);

    EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\Nowhere", 0, KEY_READ, &key),
              static_cast<LONG>(ERROR_FILE_NOT_FOUND));
    // A failed open sets the handle to 0.
    EXPECT_EQ(key, 0u);
    DWORD disposition = 0;
    // Creating Software\New\Deep also creates Software\New, which the last check finds in other
    // case.
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\New\\Deep", KEY_ALL_ACCESS, &key, &disposition), 0);
    EXPECT_EQ(disposition, 1u);
    EXPECT_EQ(RegCloseKey(key), 0);
    EXPECT_TRUE(Registry::KeyExists(RegistryRoot::CurrentUser, "SOFTWARE\\NEW"));
}

TEST(RegistryTest, MachineHiveRefusesChangesToAnAccountThatCannotWriteIt) {
    // Needs root so RunUnprivileged can run the lambda as another account; opening the test folder
    // to 0755 lets that account reach the hive.
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to run a second account";
    Registry::SetValue(Machine, "Software\\Tolvane, Ltd", "DebugMode", RegistryValue::String("UpdateWarden"));
    ::chmod(TestEnvironment::Folder().c_str(), 0755);
    int result = RunUnprivileged([] {
        HKEY key = 0;
        // Each failing step returns its own code. KEY_ALL_ACCESS on the machine hive fails with 5
        // while KEY_READ succeeds, and 13 is the 12 characters of UpdateWarden plus the NUL.
        if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\Tolvane, Ltd", 0, KEY_ALL_ACCESS, &key) != 5) return 1;
        if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\Tolvane, Ltd", 0, KEY_READ, &key) != 0) return 2;
        uint8_t buffer[255];
        DWORD size = sizeof buffer;
        if (RegQueryValueExA(key, "DebugMode", nullptr, buffer, &size) != 0 || size != 13) return 3;
        try {
            // A direct write through Registry must fail in this account with error 70; any other
            // error returns 5.
            Registry::SetValue(Machine, "Software", "X", RegistryValue::DWord(1));
            return 4;
        } catch (const runtime::Error& error) {
            return error.Number() == 70 ? 0 : 5;
        }
    });
    EXPECT_EQ(result, 0);
}

// The user's hive may hold what only the user may read: it is written for the user alone, also when an
// older one could be read by others.
TEST(RegistryTest, TheUserHiveIsWrittenForTheUserAlone) {
    const std::filesystem::path file = Registry::HiveFile(RegistryRoot::CurrentUser);
    std::filesystem::create_directories(file.parent_path());
    // The older hive is made readable by others (0644) so the rewrite has to narrow it.
    std::ofstream(file) << "; ORVEX registry hive\n";
    ::chmod(file.c_str(), 0644);
    // umask 0 means the final mode shows only what the writer sets, not what a mask would remove.
    const mode_t umask = ::umask(0);
    Registry::SetValue(RegistryRoot::CurrentUser, "Software\\T", "Connection", RegistryValue::String("DSN=x"));
    ::umask(umask);
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    // All permission bits, special bits included, must be exactly owner read and write.
    EXPECT_EQ(info.st_mode & 07777, 0600u);
}

// A hive is read only when it is a regular file: a named pipe nobody writes, a device without end or a
// folder in its place is refused at once (75), for reading and for a change alike.
TEST(RegistryTest, APipeADeviceOrAFolderIsNoHive) {
    const std::filesystem::path file = Registry::HiveFile(Machine);
    std::filesystem::create_directories(file.parent_path());
    // Each maker puts a non-regular thing at the hive path: a FIFO, a symlink to /dev/zero, or a
    // folder.
    const std::function<void()> makers[] = {
        [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); },
        [&] { std::filesystem::create_symlink("/dev/zero", file); },
        [&] { std::filesystem::create_directory(file); },
    };
    for (const auto& make : makers) {
        std::filesystem::remove(file);
        make();
        for (const std::function<void()>& use : std::initializer_list<std::function<void()>>{
                 [] { Registry::GetValue(Machine, "Software", "X"); },
                 [] { Registry::SetValue(Machine, "Software", "X", RegistryValue::DWord(1)); }}) {
            try {
                use();
                ADD_FAILURE() << "no error for " << file;
            } catch (const runtime::Error& error) {
                EXPECT_EQ(error.Number(), runtime::err::PathFileAccessError);
            }
        }
    }
}

// Six forked writers each set 25 values in the same key; if two writers read and rewrote the hive
// at the same time one's values would be lost, so all 150 must be there.
TEST(RegistryTest, ParallelWritersLoseNothing) {
    constexpr int Writers = 6, ValuesEach = 25;
    std::vector<pid_t> children;
    for (int writer = 0; writer < Writers; ++writer) {
        pid_t child = ::fork();
        if (child == 0) {
            int status = 0;
            try {
                for (int i = 0; i < ValuesEach; ++i)
                    Registry::SetValue(Machine, "Software\\Parallel", "W" + std::to_string(writer) + "V" + std::to_string(i),
                                       RegistryValue::DWord(static_cast<uint32_t>(i)));
            } catch (...) {
                // Any exception becomes exit status 1, so the parent's check sees it.
                status = 1;
            }
            ::_exit(status);
        }
        children.push_back(child);
    }
    for (pid_t child : children) {
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    EXPECT_EQ(Registry::EnumerateValues(Machine, "Software\\Parallel").size(), static_cast<size_t>(Writers * ValuesEach));
}

}  // namespace
}  // namespace orvex::win32
