/*
 * Runs each of eight writers again and again with a full-disk fault armed, so that on run n the
 * nth counted file call fails with ENOSPC, until a run ends without meeting the fault. Before the
 * runs it takes the writer's folder listing and the old file's bytes, and every failed run must
 * report DiskFull and leave both as they were. All writers share one scratch folder, a virtual
 * clock, one 40-by-4 grid, one printer and a staged source file, all set up before any fault is
 * armed.
 */
#include "datagrid/modules/modGridExportFunctions.h"
#include "platform/flexgrid/FlexGrid.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/Error.h"
#include "platform/suite/GridPrinter.h"
#include "platform/win32/FileFaults.h"
#include "platform/win32/FileSystem.h"
#include "platform/win32/Registry.h"
#include "platform/win32/TextFileWriter.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/TestEnvironment.h"
#include "updater/modReplaceFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <set>

namespace orvex {
namespace {

namespace fs = std::filesystem;
using testing::TestEnvironment;

// Lists only the folder's direct entries by name. Comparing the sets from before and after a run
// shows any stray file that a failed write left beside the target.
std::set<std::string> Names(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

std::string Contents(const fs::path& file) { return win32::FileSystem::ReadAllBytes(file.string()); }

// One writer of a file the system writes whole: it writes `file` in `folder` (a new file there when
// `file` is empty, as a print is).
struct Writer {
    std::string name;
    fs::path folder;
    fs::path file;
    std::function<void()> write;
};

// As the most trusted embedded databases test their files: the 1st, 2nd, ... Nth I/O call of each
// writer fails (a full disk) until one run meets no fault. After every failed run the old file is whole
// and nothing else is left in its folder; the run without a fault writes the new file.
TEST(WriterFaults, EveryFailedStepOfEveryWriterLeavesTheOldFileWholeAndNothingElse) {
    // Installs the virtual clock for the rest of the test, so the runtime reads its time from it
    // and not from the wall clock.
    runtime::ScopedClock clock(std::make_shared<runtime::VirtualClock>());
    // The documents folder set just below contains the print writer's folder, so each print lands
    // inside scratch, where its listing is checked.
    const fs::path scratch = TestEnvironment::Scratch();
    ::setenv("XDG_DOCUMENTS_DIR", (scratch / "documents").c_str(), 1);
    flexgrid::FlexGrid grid;
    grid.Rows(40);
    grid.Cols(4);
    // Each cell holds <, &, > and double quotes, which gives the HTML and XML exports characters
    // to escape.
    for (int32_t row = 0; row < grid.Rows(); ++row)
        for (int32_t col = 0; col < grid.Cols(); ++col)
            grid.TextMatrix(row, col, "R" + std::to_string(row) + "C" + std::to_string(col) + " <&> \"text\"");
    suite::GridPrinter printer;
    const std::string document = "<orders><order id=\"1\">" + std::string(100000, 'x') + "</order></orders>";

    // The hive's own folder is its writer's folder, so the listing check also covers any file left
    // beside the hive.
    const fs::path hive = win32::Registry::HiveFile(win32::RegistryRoot::LocalMachine);
    const std::vector<Writer> writers = {
        {"registry hive", hive.parent_path(), hive,
         [] {
             win32::Registry::SetValue(win32::RegistryRoot::LocalMachine, "Software\\Tolvane, Ltd", "Changed",
                                       win32::RegistryValue::String("yes"));
         }},
        {"SaveGrid", scratch / "grid", scratch / "grid" / "orders.grd",
         [&] { grid.SaveGrid((scratch / "grid" / "orders.grd").string(), flexgrid::flexFileAll); }},
        {"CSV export", scratch / "csv", scratch / "csv" / "orders.csv",
         [&] { datagrid::modGridExportFunctions::ExportGridCsv(grid, (scratch / "csv" / "orders.csv").string(), false); }},
        {"HTML export", scratch / "html", scratch / "html" / "orders.htm",
         [&] { datagrid::modGridExportFunctions::ExportGridHtml(grid, (scratch / "html" / "orders.htm").string(), false); }},
        {"XML export", scratch / "xml", scratch / "xml" / "orders.xml",
         [&] { datagrid::modGridExportFunctions::ExportGridXml(grid, (scratch / "xml" / "orders.xml").string(), false); }},
        {"the viewer's Save", scratch / "viewer", scratch / "viewer" / "orders.xml",
         [&] {  // as the viewer's Save writes the document
             win32::TextFileWriter file((scratch / "viewer" / "orders.xml").string(), win32::TextFileWriter::Mode::Output);
             file.WriteLine(document);
             file.Close();
         }},
        {"PDF print", scratch / "documents" / "ORVEX Print", {},
         [&] {
             std::string title = "Orders";
             bool preview = false;
             int32_t orientation = 1, left = 720, top = 720, right = 720, bottom = 720;
             printer.PrintGrid(grid, title, preview, orientation, left, top, right, bottom);
         }},
        {"update copy", scratch / "program", scratch / "program" / "program.bin",
         [&] {
             updater::modReplaceFile::ReplaceFile((scratch / "staged.bin").string(),
                                                  (scratch / "program" / "program.bin").string());
         }},
    };
    // 3 << 20 is 3,145,728 bytes. This staged source for the update copy is written before any
    // fault is armed, so making it is never a faulted step.
    std::ofstream(scratch / "staged.bin", std::ios::binary) << std::string(3 << 20, 'n');
    // Written with no fault armed. The faulted registry runs only set the other value, Changed.
    win32::Registry::SetValue(win32::RegistryRoot::LocalMachine, "Software\\Tolvane, Ltd", "Kept",
                              win32::RegistryValue::String("yes"));

    for (const Writer& writer : writers) {
        SCOPED_TRACE(writer.name);
        fs::create_directories(writer.folder);
        // A missing target is seeded with the bytes "old", so every writer with a file has old
        // contents to compare against.
        if (!writer.file.empty() && !fs::exists(writer.file)) std::ofstream(writer.file, std::ios::binary) << "old";
        // The print writer has no target file: its old contents stay empty and only its folder
        // listing is checked.
        const std::string old = writer.file.empty() ? std::string() : Contents(writer.file);
        const std::set<std::string> before = Names(writer.folder);
        int failedRuns = 0;
        for (int n = 1;; ++n) {
            ASSERT_LT(n, 1000) << "no run without a fault";
            win32::ScopedFileFault fault(n, ENOSPC);
            const int32_t error = orvex::testing::ErrorOf(writer.write);
            // Fewer counted calls than n means the nth call never happened, so this run met no
            // fault. A writer making 5 calls fails runs 1 to 5 and completes on run 6.
            if (win32::FileFaults::CountedCalls() < n) {
                EXPECT_EQ(error, 0) << "a run without a fault";
                break;
            }
            ++failedRuns;
            EXPECT_EQ(error, runtime::err::DiskFull) << "call " << n;
            EXPECT_EQ(Names(writer.folder), before) << "call " << n;
            if (!writer.file.empty()) {
                EXPECT_EQ(Contents(writer.file), old) << "call " << n;
            }
        }
        // failedRuns equals the writer's number of counted calls, because runs 1 up to that number
        // each fail. A writer with fewer than four calls fails here.
        EXPECT_GE(failedRuns, 4) << "creating, writing, flushing, closing and renaming are each a step";
        const std::set<std::string> after = Names(writer.folder);
        // A print adds exactly one new file. Any other writer must leave the same names, with new
        // contents in place of the old.
        if (writer.file.empty()) {
            EXPECT_EQ(after.size(), before.size() + 1) << "the print";
        } else {
            EXPECT_EQ(after, before);
            EXPECT_NE(Contents(writer.file), old);
        }
    }
}

}  // namespace
}  // namespace orvex
