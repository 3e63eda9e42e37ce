#include "tests/support/ErrorOf.h"
#include "platform/runtime/Error.h"
#include "platform/win32/FileFaults.h"
#include "platform/win32/FileSystem.h"
#include "platform/win32/Paths.h"
#include "platform/win32/TextFileReader.h"
#include "platform/win32/TextFileWriter.h"
#include "tests/support/TestEnvironment.h"
#include "tests/win32/Unprivileged.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sys/stat.h>

namespace orvex::win32 {
namespace {

using namespace FileSystem;

using orvex::testing::ErrorOf;

class FileSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder name has a space and a comma, so every path below passes through them.
        std::filesystem::create_directories(Paths::ToLinux("C:\\Program Files\\Tolvane, Ltd"));
        Write("C:\\Program Files\\Tolvane, Ltd\\app.exe", "old");
    }
    static void Write(const std::string& path, const std::string& bytes) {
        std::ofstream(Paths::ToLinux(path), std::ios::binary) << bytes;
    }
    const std::string folder = "C:\\Program Files\\Tolvane, Ltd\\";
};

TEST_F(FileSystemTest, FailuresRaiseTheRuntimeErrors) {
    struct Case {
        const char* what;
        std::function<void()> action;
        int32_t error;
    } cases[] = {
        {"kill missing file", [&] { Kill(folder + "none.exe"); }, 53},
        {"kill in missing folder", [&] { Kill("C:\\Nowhere\\x.exe"); }, 76},
        {"kill a folder", [&] { Kill("C:\\Program Files"); }, 53},
        {"copy missing source", [&] { FileCopy(folder + "none", folder + "x"); }, 53},
        {"copy into missing folder", [&] { FileCopy(folder + "app.exe", "C:\\Nowhere\\x"); }, 76},
        {"copy onto itself", [&] { FileCopy(folder + "app.exe", "c:\\program files\\..\\Program Files\\Tolvane, Ltd\\app.exe"); }, 70},
        {"copy onto a folder", [&] { FileCopy(folder + "app.exe", "C:\\Program Files"); }, 75},
        {"mkdir existing", [&] { MkDir("C:\\Program Files"); }, 75},
        {"mkdir below missing", [&] { MkDir("C:\\a\\b"); }, 76},
        {"read missing", [&] { ReadAllBytes(folder + "none"); }, 53},
        {"input missing", [&] { TextFileReader reader(folder + "none"); }, 53},
        {"output in missing folder", [&] { TextFileWriter w("C:\\Nowhere\\log.txt", TextFileWriter::Mode::Output); }, 76},
        {"unc path", [&] { Kill("\\\\server\\share\\x"); }, 52},
        {"name too long", [&] { Kill(folder + std::string(300, 'x')); }, 52},
    };
    // Each case must fail with its number, including 52 for a UNC share and for a 300-character
    // name, and none may change app.exe.
    for (const auto& c : cases) EXPECT_EQ(ErrorOf(c.action), c.error) << c.what;
    EXPECT_EQ(ReadAllBytes(folder + "app.exe"), "old");
}

// "Path not found" names the path that could not be reached, as the file system has it, so that a
// person can tell which of the folders on the way is missing.
TEST_F(FileSystemTest, APathNotFoundNamesThePath) {
    const struct {
        const char* what;
        std::function<void()> action;
        std::string path;
    } cases[] = {
        {"kill", [&] { Kill("C:\\Nowhere\\x.exe"); }, "C:\\Nowhere\\x.exe"},
        {"copy", [&] { FileCopy(folder + "app.exe", "C:\\Nowhere\\x"); }, "C:\\Nowhere\\x"},
        {"mkdir", [&] { MkDir("C:\\a\\b"); }, "C:\\a\\b"},
        {"output", [&] { TextFileWriter w("C:\\Nowhere\\log.txt", TextFileWriter::Mode::Output); }, "C:\\Nowhere\\log.txt"},
    };
    for (const auto& c : cases) {
        try {
            c.action();
            // Reaching this line means nothing was raised, which is itself a failure.
            ADD_FAILURE() << c.what << " succeeded";
        } catch (const runtime::Error& error) {
            // Every case here is also one of the 76 cases above, so 76 is PathNotFound.
            EXPECT_EQ(error.Number(), runtime::err::PathNotFound) << c.what;
            EXPECT_EQ(error.Description(), "Path not found: " + Paths::ToLinux(c.path).string()) << c.what;
        }
    }
}

TEST_F(FileSystemTest, ReadsOnlyRegularFilesThatFitInMemory) {
    const auto linuxFolder = Paths::ToLinux(folder);
    ASSERT_EQ(::mkfifo((linuxFolder / "pipe").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", linuxFolder / "zero");
    // Sparse: larger than any machine's memory, while taking no room on the disk.
    std::filesystem::resize_file(Paths::ToLinux(folder + "app.exe"), uintmax_t{1} << 42);
    const struct {
        const char* name;
        int32_t error;
    } cases[] = {{"pipe", 75}, {"zero", 75}, {"app.exe", 7}};
    for (const auto& c : cases) {
        EXPECT_EQ(ErrorOf([&] { ReadAllBytes(folder + c.name); }), c.error) << c.name;
        // TextFileReader makes the same checks when it is constructed.
        EXPECT_EQ(ErrorOf([&] { TextFileReader reader(folder + c.name); }), c.error) << c.name;
    }
}

TEST_F(FileSystemTest, KillCopyAndMkDirWork) {
    // A name with a comma, quotes and spaces is copied over app.exe and replaces its contents.
    Write(folder + "new, \"odd\" name.exe", "new");
    FileCopy(folder + "new, \"odd\" name.exe", folder + "app.exe");
    // A lower-case drive letter still finds the file.
    EXPECT_EQ(ReadAllBytes("c:\\Program Files\\Tolvane, Ltd\\app.exe"), "new");
    // File names are case-sensitive here: APP.EXE is not app.exe.
    EXPECT_FALSE(FileExists(folder + "APP.EXE"));
    Kill(folder + "app.exe");
    EXPECT_FALSE(FileExists(folder + "app.exe"));
    MkDir(folder + "Temp");
    // A trailing backslash still names the folder, and FileExists is false for a folder.
    EXPECT_TRUE(FolderExists(folder + "Temp\\"));
    EXPECT_FALSE(FileExists(folder + "Temp"));
    // The .. step is resolved, and the odd name survives the round trip.
    EXPECT_TRUE(FileExists("c:\\Program Files\\..\\Program Files\\Tolvane, Ltd\\new, \"odd\" name.exe"));
}

TEST_F(FileSystemTest, InjectedFaultsFailChosenOperations) {
    {
        // The last argument limits the fault to two uses: the first two deletes fail with 70 and
        // the third succeeds.
        ScopedFileFault fault(FileOperation::Delete, folder + "app.exe", 70, 2);
        EXPECT_EQ(ErrorOf([&] { Kill(folder + "app.exe"); }), 70);
        EXPECT_EQ(ErrorOf([&] { Kill(folder + "app.exe"); }), 70);
        EXPECT_EQ(ErrorOf([&] { Kill(folder + "app.exe"); }), 0);
    }
    // The third Kill deleted app.exe, so it is written again.
    Write(folder + "app.exe", "old");
    // A Copy fault with an empty path fails any copy but leaves deletes alone.
    ScopedFileFault fault(FileOperation::Copy, "", 61);
    EXPECT_EQ(ErrorOf([&] { FileCopy(folder + "app.exe", folder + "b.exe"); }), 61);
    EXPECT_EQ(ErrorOf([&] { Kill(folder + "app.exe"); }), 0);
}

TEST_F(FileSystemTest, ReadOnlyFileCannotBeKilled) {
    std::string target = Paths::ToLinux(folder + "app.exe");
    ::chmod(target.c_str(), 0444);
    ::chmod(testing::TestEnvironment::Folder().c_str(), 0755);
    // Deleting the read-only file as the unprivileged account must fail with 70.
    EXPECT_EQ(RunUnprivileged([&] { return ErrorOf([&] { Kill(folder + "app.exe"); }); }), 70);
}

TEST_F(FileSystemTest, TextFilesWriteCrLfAndReadEveryLineEnd) {
    std::string log = folder + "log.txt";
    // AppendLine ends each line with CRLF and keeps a CRLF inside the text as it is.
    TextFileWriter::AppendLine(log, "first");
    TextFileWriter::AppendLine(log, "second\r\nspans");
    EXPECT_EQ(ReadAllBytes(log), "first\r\nsecond\r\nspans\r\n");
    {
        TextFileWriter writer(log, TextFileWriter::Mode::Output);
        // CRLF, LF and CR each end a line, an empty line between two CRLFs is kept, and a last
        // line with no line end is still read.
        writer.Write("a\r\nb\nc\rd\r\n\r\nlast");
        writer.Close();
    }
    EXPECT_EQ(TextFileReader::ReadLines(log), (std::vector<std::string>{"a", "b", "c", "d", "", "last"}));
    TextFileReader reader(log);
    while (!reader.AtEnd()) reader.LineInput();
    // Once AtEnd is true, another LineInput fails with 62.
    EXPECT_EQ(ErrorOf([&] { reader.LineInput(); }), 62);

    ::setenv("ORVEX_CODEPAGE", "CP1252", 1);
    {
        // With CP1252 the writer stores é as the single byte \xe9, and the reader turns it back
        // into UTF-8.
        TextFileWriter writer(log, TextFileWriter::Mode::Output);
        writer.WriteLine("caf\u00e9");
        writer.Close();
    }
    EXPECT_EQ(ReadAllBytes(log), "caf\xe9\r\n");
    EXPECT_EQ(TextFileReader::ReadLines(log), std::vector<std::string>{"caf\u00e9"});
}

TEST_F(FileSystemTest, OutputReplacesTheFileOnlyWhenClosed) {
    std::string log = folder + "app.exe";
    {
        TextFileWriter writer(log, TextFileWriter::Mode::Output);
        writer.WriteLine("new");
        // In Output mode nothing reaches the file before Close, so the old contents are still
        // there.
        EXPECT_EQ(ReadAllBytes(log), "old");
    }
    // Destroying the writer without Close discards the new text.
    EXPECT_EQ(ReadAllBytes(log), "old");
    {
        TextFileWriter writer(log, TextFileWriter::Mode::Output);
        writer.WriteLine("new");
        ScopedFileFault full(FileOperation::Flush, log, 61);
        // A failed Close keeps the old file, and after that the writer refuses further writes with
        // 52.
        EXPECT_EQ(ErrorOf([&] { writer.Close(); }), 61);
        EXPECT_EQ(ErrorOf([&] { writer.WriteLine("more"); }), 52);
    }
    EXPECT_EQ(ReadAllBytes(log), "old");
    std::filesystem::create_symlink("/dev/full", Paths::ToLinux(folder + "full.txt"));
    // /dev/full fails with 61 both in Output mode and through AppendLine.
    EXPECT_EQ(ErrorOf([&] { TextFileWriter(folder + "full.txt", TextFileWriter::Mode::Output).WriteLine("x"); }), 61);
    EXPECT_EQ(ErrorOf([&] { TextFileWriter::AppendLine(folder + "full.txt", "x"); }), 61);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(Paths::ToLinux(folder)))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    // Only app.exe and the full.txt link remain: the failed writes left no temporary.
    EXPECT_EQ(names, (std::vector<std::string>{"app.exe", "full.txt"}));
}

TEST_F(FileSystemTest, DirFindsOnlyNormalFiles) {
    Write(folder + ".hidden.dll", "x");
    Write(folder + "b.dll", "x");
    Write(folder + "a.dll", "x");
    MkDir(folder + "c.dll");
    // Dir returns the first matching name in sorted order, so a.dll comes before b.dll even though
    // b.dll was written first. It skips names that start with a dot and skips folders, and it
    // gives an empty string for a folder that does not exist or for a UNC path.
    EXPECT_EQ(Dir(folder + "app.exe"), "app.exe");
    EXPECT_EQ(Dir(folder + "*.dll"), "a.dll");
    EXPECT_EQ(Dir(folder + "?.dll"), "a.dll");
    EXPECT_EQ(Dir(folder + ".hidden.dll"), "");
    EXPECT_EQ(Dir(folder + "c.dll"), "");
    EXPECT_EQ(Dir("C:\\Nowhere\\x.dll"), "");
    EXPECT_EQ(Dir("\\\\server\\x.dll"), "");
}

}  // namespace
}  // namespace orvex::win32
