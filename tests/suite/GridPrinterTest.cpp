#include "platform/suite/GridPrinter.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

#include "platform/runtime/Clock.h"
#include "platform/runtime/Error.h"
#include "platform/suite/PrintOutput.h"
#include "platform/win32/FileFaults.h"
#include "tests/support/TestEnvironment.h"

// Fontconfig, which cairo uses for text, keeps a configuration for the life of the process that the
// leak checker of the sanitizer build would report; it is allocated once, not per print.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace orvex::suite {
namespace {

using orvex::testing::TestEnvironment;

// A grid of texts "R<row>C<col>" with header texts "Head<col>" in its fixed rows.
class TestGrid : public PrintableGrid {
public:
    TestGrid(int32_t rows, int32_t cols, int32_t fixedRows = 1, int32_t fixedCols = 0)
        : rows_(rows), cols_(cols), fixedRows_(fixedRows), fixedCols_(fixedCols) {}

    int32_t PrintRows() const override { return rows_; }
    int32_t PrintCols() const override { return cols_; }
    int32_t PrintFixedRows() const override { return fixedRows_; }
    int32_t PrintFixedCols() const override { return fixedCols_; }
    bool PrintRowHidden(int32_t row) const override { return hiddenRows.count(row) > 0; }
    bool PrintColHidden(int32_t col) const override { return hiddenCols.count(col) > 0; }
    int32_t PrintRowHeight(int32_t row) const override { return rowHeights.count(row) ? rowHeights.at(row) : 240; }
    int32_t PrintColWidth(int32_t col) const override { return colWidths.count(col) ? colWidths.at(col) : 1500; }
    std::string PrintText(int32_t row, int32_t col) const override {
        if (texts.count({row, col})) return texts.at({row, col});
        if (row < fixedRows_) return "Head" + std::to_string(col);
        return "R" + std::to_string(row) + "C" + std::to_string(col);
    }
    PrintableCellStyle PrintCellStyle(int32_t row, int32_t) const override {
        PrintableCellStyle style;
        style.BackColor = row % 2 ? 0x80000005u : 0xE0FFFFu;
        style.Bold = row < fixedRows_;
        style.Underline = row == 3;
        style.Alignment = row % 3;
        return style;
    }
    bool PrintGridLines() const override { return true; }
    uint32_t PrintGridLineColor() const override { return 0xC0C0C0; }

    std::map<int32_t, int32_t> rowHeights, colWidths;
    std::map<int32_t, bool> hiddenRows, hiddenCols;
    std::map<std::pair<int32_t, int32_t>, std::string> texts;

private:
    int32_t rows_, cols_, fixedRows_, fixedCols_;
};

struct PrintArgs {
    std::string title = "Customers";
    bool preview = false;
    int32_t orientation = orPortrait;
    int32_t left = 720, top = 720, right = 720, bottom = 720;
};

void Print(GridPrinter& printer, PrintableGrid& grid, PrintArgs args) {
    printer.PrintGrid(grid, args.title, args.preview, args.orientation, args.left, args.top, args.right, args.bottom);
}

// The text of each page of a PDF, as pdftotext reads it.
std::vector<std::string> PageTexts(const std::filesystem::path& pdf) {
    std::string command = "pdftotext -layout '" + pdf.string() + "' - 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    std::string text;
    char buffer[4096];
    for (size_t n; pipe != nullptr && (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, n);
    EXPECT_TRUE(pipe != nullptr && pclose(pipe) == 0) << "pdftotext (poppler-utils) failed: " << text;
    std::vector<std::string> pages;
    std::stringstream stream(text);
    for (std::string page; std::getline(stream, page, '\f');) pages.push_back(page);
    return pages;
}

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Writes an executable script into a scratch bin folder that leads PATH for the test.
class GridPrinterTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("XDG_DOCUMENTS_DIR", (TestEnvironment::Scratch() / "Documents").c_str(), 1);
        unsetenv("ORVEX_PRINTER");
        path_ = std::getenv("PATH") ? std::getenv("PATH") : "";
        bin_ = TestEnvironment::Scratch() / "bin";
        std::filesystem::create_directories(bin_);
        setenv("PATH", (bin_.string() + ":" + path_).c_str(), 1);
    }
    void TearDown() override {
        setenv("PATH", path_.c_str(), 1);
        unsetenv("ORVEX_PRINTER");
        unsetenv("XDG_DOCUMENTS_DIR");
    }
    void Script(const std::string& name, const std::string& body) {
        auto file = bin_ / name;
        std::ofstream(file) << "#!/bin/sh\n" << body << "\n";
        chmod(file.c_str(), 0755);
    }
    std::filesystem::path Log() const { return TestEnvironment::Scratch() / "calls.txt"; }
    static std::string Read(const std::filesystem::path& file) {
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::string path_;
    std::filesystem::path bin_;
    GridPrinter printer;
};

TEST_F(GridPrinterTest, LaysRowsOutOnPagesWithTitleHeaderAndPageNumbers) {
    // Letter paper, 720 margins: 14400 twips high, less 400 title and 280 footer, less the 240 header row
    // leaves room for 56 rows of 240 in portrait and 41 in landscape.
    struct Case {
        int32_t orientation;
        int32_t pages;
        int32_t lastRowOnPage1;
    };
    for (Case c : {Case{orPortrait, 3, 56}, Case{orLandscape, 3, 41}}) {
        TestGrid grid(121, 3);
        grid.hiddenRows[5] = true;
        grid.rowHeights[6] = 0;
        grid.hiddenCols[2] = true;
        PrintArgs args;
        args.orientation = c.orientation;
        Print(printer, grid, args);
        ASSERT_EQ(printer.PageCount(), c.pages);
        EXPECT_EQ(printer.OutputFile().parent_path(), TestEnvironment::Scratch() / "Documents" / "ORVEX Print");
        auto pages = PageTexts(printer.OutputFile());
        ASSERT_EQ(pages.size(), static_cast<size_t>(c.pages));
        for (int32_t p = 0; p < c.pages; ++p) {
            const std::string& page = pages[static_cast<size_t>(p)];
            EXPECT_TRUE(Has(page, "Customers"));
            EXPECT_TRUE(Has(page, "Head0")) << p;
            EXPECT_TRUE(Has(page, "Head1"));
            EXPECT_FALSE(Has(page, "Head2"));
            EXPECT_TRUE(Has(page, "Page " + std::to_string(p + 1) + " of " + std::to_string(c.pages)));
        }
        // Rows 1 to 4 and 7 onwards are printed; 5 is hidden and 6 has no height.
        int32_t last = c.lastRowOnPage1 + 2;
        EXPECT_TRUE(Has(pages[0], "R1C0"));
        EXPECT_FALSE(Has(pages[0], "R5C0"));
        EXPECT_FALSE(Has(pages[0], "R6C0"));
        EXPECT_TRUE(Has(pages[0], "R" + std::to_string(last) + "C1"));
        EXPECT_FALSE(Has(pages[0], "R" + std::to_string(last + 1) + "C1"));
        EXPECT_TRUE(Has(pages[1], "R" + std::to_string(last + 1) + "C1"));
        EXPECT_TRUE(Has(pages.back(), "R120C1"));
    }
}

TEST_F(GridPrinterTest, ContinuesWideColumnsAcrossPagesRepeatingFixedColumns) {
    // 10800 twips across: the fixed column of 1500 and three columns of 3000 fit on a page.
    TestGrid grid(4, 7, 1, 1);
    for (int32_t c = 1; c < 7; ++c) grid.colWidths[c] = 3000;
    grid.texts[{2, 5}] = "Ünïcödé & <text>";
    Print(printer, grid, {});
    ASSERT_EQ(printer.PageCount(), 2);
    auto pages = PageTexts(printer.OutputFile());
    ASSERT_EQ(pages.size(), 2u);
    for (const char* text : {"R1C0", "Head3", "R3C3"}) EXPECT_TRUE(Has(pages[0], text)) << text;
    for (const char* text : {"Head4", "R1C4"}) EXPECT_FALSE(Has(pages[0], text)) << text;
    for (const char* text : {"R1C0", "Head4", "R3C6", "Ünïcödé & <text>"}) EXPECT_TRUE(Has(pages[1], text)) << text;
    EXPECT_FALSE(Has(pages[1], "R1C3"));
}

TEST_F(GridPrinterTest, PrintsAnEmptyGridAsOnePageAndNamesFilesSafely) {
    runtime::ScopedClock clock(std::make_shared<runtime::VirtualClock>());
    TestGrid grid(1, 2);
    PrintArgs args;
    args.title = "../../etc/Report: 1/2";
    Print(printer, grid, args);
    Print(printer, grid, args);  // the same second: a second name
    auto folder = TestEnvironment::Scratch() / "Documents" / "ORVEX Print";
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[0], "etc_Report_ 1_2 2024-03-15 09.00.00 (2).pdf");
    EXPECT_EQ(names[1], "etc_Report_ 1_2 2024-03-15 09.00.00.pdf");
    EXPECT_EQ(printer.PageCount(), 1);
    auto pages = PageTexts(printer.OutputFile());
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_TRUE(Has(pages[0], "Head1"));
}

TEST_F(GridPrinterTest, RefusesBadArgumentsBeforeWritingAnything) {
    struct Case {
        const char* name;
        PrintArgs args;
    };
    auto with = [](auto change) {
        PrintArgs args;
        change(args);
        return args;
    };
    const Case cases[] = {
        {"orientation 0", with([](PrintArgs& a) { a.orientation = 0; })},
        {"orientation 3", with([](PrintArgs& a) { a.orientation = 3; })},
        {"negative margin", with([](PrintArgs& a) { a.top = -1; })},
        {"no width left", with([](PrintArgs& a) { a.left = a.right = 6000; })},
        {"no height left", with([](PrintArgs& a) { a.top = 14000; })},
    };
    TestGrid grid(3, 2);
    for (const auto& c : cases) {
        try {
            Print(printer, grid, c.args);
            ADD_FAILURE() << "no error for " << c.name;
        } catch (const runtime::Error& e) {
            EXPECT_EQ(e.Number(), runtime::err::InvalidPropertyValue) << c.name;
        }
    }
    EXPECT_FALSE(std::filesystem::exists(TestEnvironment::Scratch() / "Documents" / "ORVEX Print"));
}

// A print is written whole or not at all: one that fails as its file reaches the disk or takes its name
// raises the file error and leaves the print folder as it was, the earlier prints untouched.
TEST_F(GridPrinterTest, AFailedPrintLeavesThePrintFolderAsItWas) {
    runtime::ScopedClock clock(std::make_shared<runtime::VirtualClock>());
    TestGrid grid(3, 2);
    Print(printer, grid, PrintArgs{});
    const std::filesystem::path earlier = printer.OutputFile();
    const std::string printed = Read(earlier);
    struct Case {
        win32::FileOperation step;
        int32_t number;
    };
    for (const Case& c : {Case{win32::FileOperation::Flush, 61}, Case{win32::FileOperation::Rename, 75}}) {
        win32::ScopedFileFault fault(c.step, "", c.number);
        try {
            Print(printer, grid, PrintArgs{});
            ADD_FAILURE() << "no error for fault " << c.number;
        } catch (const runtime::Error& e) {
            EXPECT_EQ(e.Number(), c.number);
        }
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(earlier.parent_path())) files.push_back(entry);
        EXPECT_EQ(files, std::vector<std::filesystem::path>{earlier}) << "fault " << c.number;
        EXPECT_EQ(Read(earlier), printed);
    }
}

TEST_F(GridPrinterTest, HandsPrintsToTheSpoolerAndPreviewsToTheViewer) {
    Script("lp", "echo \"$@\" >> '" + Log().string() + "'");
    Script("xdg-open", "echo \"open $1\" >> '" + Log().string() + "'");
    TestGrid grid(3, 2);

    Print(printer, grid, {});  // no printer configured: only the file
    EXPECT_FALSE(std::filesystem::exists(Log()));

    setenv("ORVEX_PRINTER", "office", 1);
    Print(printer, grid, {});
    EXPECT_EQ(Read(Log()), "-d office -t Customers " + printer.OutputFile().string() + "\n");

    std::filesystem::remove(Log());
    PrintArgs preview;
    preview.preview = true;
    Print(printer, grid, preview);
    // The viewer is started without waiting for it: wait for its trace, with a deadline.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (Read(Log()).empty() && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
    EXPECT_EQ(Read(Log()), "open " + printer.OutputFile().string() + "\n");
}

TEST_F(GridPrinterTest, ReportsASpoolerThatRefusesTheJob) {
    Script("lp", "exit 1");
    setenv("ORVEX_PRINTER", "broken", 1);
    TestGrid grid(3, 2);
    try {
        Print(printer, grid, {});
        FAIL() << "no error";
    } catch (const runtime::Error& e) {
        EXPECT_EQ(e.Number(), 482);
        EXPECT_TRUE(Has(e.Description(), "broken"));
    }
    EXPECT_TRUE(std::filesystem::exists(printer.OutputFile()));  // the document is kept
}

}  // namespace
}  // namespace orvex::suite
