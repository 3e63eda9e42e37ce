#include <gtest/gtest.h>
#include <sys/resource.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "platform/flexgrid/FlexGrid.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Sanitizers.h"
#include "tests/support/TestEnvironment.h"

namespace orvex::flexgrid {
namespace {

// Caps the process's address space 16 MB above what it uses now, loads the grid file, and ends the
// process with the error number the load raised (0 when it loaded).
[[noreturn]] void LoadUnderAnAddressSpaceCap(const std::string& file) {
    FlexGrid grid;
    long pages = 0;
    std::ifstream("/proc/self/statm") >> pages;
    const rlim_t cap = static_cast<rlim_t>(pages) * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE)) + (rlim_t{16} << 20);
    const rlimit limit{cap, cap};
    if (::setrlimit(RLIMIT_AS, &limit) != 0) std::_Exit(100);
    try {
        grid.LoadGrid(file, flexFileData);
    } catch (const runtime::Error& error) {
        std::_Exit(error.Number());
    }
    std::_Exit(0);
}

// An allocation that fails while a grid file loads is error 7 "Out of memory", never the end of the
// program. A data file of a few bytes asks for an empty grid of a million rows, which a file of any size
// may (some 24 MB of row records) but a process whose address space is capped 16 MB above its start
// cannot hold; the load runs in a child process.
TEST(FlexGridFile, ALoadThatCannotAllocateFailsWithOutOfMemory) {
#ifdef ORVEX_ADDRESS_SANITIZER
    GTEST_SKIP() << "AddressSanitizer reserves terabytes of address space up front: no cap on it can be set";
#endif
    const auto file = (orvex::testing::TestEnvironment::Scratch() / "largest.txt").string();
    std::ofstream(file, std::ios::binary) << "ORVEX FlexGrid 1\nwhat\t1\t0\nsize\t1000000\t1\t0\t0\nend\n";
    // The load runs in a process started afresh: a child forked from this one would inherit the heap that
    // earlier large grids of this process left free, and the rows would fit in it under any cap. The fresh
    // process has no test folder of its own, so it reads the file's path from the environment it inherits.
    ::setenv("ORVEX_TEST_GRID_FILE", file.c_str(), 0);
    const std::string style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(LoadUnderAnAddressSpaceCap(std::getenv("ORVEX_TEST_GRID_FILE")),
                ::testing::ExitedWithCode(runtime::err::OutOfMemory), "");
    GTEST_FLAG_SET(death_test_style, style);
    ::unsetenv("ORVEX_TEST_GRID_FILE");
}

// The bytes the process's allocator has handed out and not had back.
size_t BytesInUse() {
    const struct mallinfo2 info = ::mallinfo2();
    return info.uordblks + info.hblkhd;
}

// A grid cleared after a large load gives back the room its rows took, and grows again as before; rows
// removed one by one leave it working too.
TEST(FlexGridMemory, AGridMadeSmallerGivesBackTheRoomOfItsRows) {
    FlexGrid grid;
    grid.Rows(2'000'000);
    grid.TextMatrix(1'999'999, 1, "last");
    const size_t loaded = BytesInUse();
    grid.Rows(grid.FixedRows());
#ifndef ORVEX_ADDRESS_SANITIZER  // whose allocator does not report what it has handed out
    // Two million row records are some tens of megabytes; what stays is a row or two.
    EXPECT_LT(BytesInUse() + (size_t{16} << 20), loaded);
#else
    (void)loaded;
#endif
    grid.Rows(3);
    grid.TextMatrix(2, 1, "again");
    EXPECT_EQ(grid.TextMatrix(2, 1), "again");
    // Removed from the end one by one, the rows are moved to smaller arrays as they go.
    grid.Rows(300'000);
    grid.TextMatrix(1, 1, "first");
    while (grid.Rows() > 2) grid.RemoveItem(grid.Rows() - 1);
    EXPECT_EQ(grid.TextMatrix(1, 1), "first");
}

}  // namespace
}  // namespace orvex::flexgrid
