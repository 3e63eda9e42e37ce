#include "platform/suite/GridPrinter.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/flexgrid/FlexGrid.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/Error.h"
#include "platform/suite/PictureFile.h"
#include "platform/suite/PrintOutput.h"
#include "platform/win32/FileFaults.h"
#include "tests/support/ImageFiles.h"
#include "tests/support/TestEnvironment.h"

// Fontconfig, which cairo uses for text, keeps a configuration for the life of the process that the
// leak checker of the sanitizer build would report; it is allocated once, not per print.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace orvex::suite {
namespace {

using orvex::testing::TestEnvironment;
using runtime::Variant;

// Fills a grid with texts "R<row>C<col>" and header texts "Head<col>" in its fixed rows, rows 240 twips
// high and columns 1500 wide, colours, fonts and alignments varying by row, and grid lines.
void Fill(flexgrid::FlexGrid& grid, int32_t rows, int32_t cols, int32_t fixedRows = 1, int32_t fixedCols = 0) {
    grid.Rows(rows);
    grid.Cols(cols);
    grid.FixedRows(fixedRows);
    grid.FixedCols(fixedCols);
    grid.GridLines(flexgrid::flexGridFlat);
    grid.GridColor(0xC0C0C0);
    for (int32_t col = 0; col < cols; ++col) grid.ColWidth(col, 1500);
    for (int32_t row = 0; row < rows; ++row) {
        grid.RowHeight(row, 240);
        for (int32_t col = 0; col < cols; ++col)
            grid.TextMatrix(row, col, row < fixedRows ? "Head" + std::to_string(col)
                                                      : "R" + std::to_string(row) + "C" + std::to_string(col));
        auto set = [&](flexgrid::CellPropertySettings setting, const Variant& value) {
            grid.SetCell(setting, row, 0, row, cols - 1, value);
        };
        set(flexgrid::flexcpBackColor, static_cast<int32_t>(row % 2 ? 0x80000005u : 0xE0FFFFu));
        set(flexgrid::flexcpFontBold, row < fixedRows);
        set(flexgrid::flexcpFontUnderline, row == 3);
        set(flexgrid::flexcpAlignment, row % 3 * 3 + flexgrid::flexAlignLeftCenter);  // left, centre, right
    }
}

struct PrintArgs {
    std::string title = "Customers";
    bool preview = false;
    int32_t orientation = orPortrait;
    int32_t left = 720, top = 720, right = 720, bottom = 720;
};

void Print(GridPrinter& printer, flexgrid::FlexGrid& grid, PrintArgs args) {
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

// The first page of a PDF as pdftoppm draws it at the given dots per inch: width, height, and three bytes
// (red, green, blue) a pixel.
struct Rendered {
    size_t Width = 0, Height = 0;
    std::string Rgb;
    const uint8_t* At(size_t x, size_t y) const {
        return reinterpret_cast<const uint8_t*>(Rgb.data()) + (y * Width + x) * 3;
    }
    // The smallest box (left, top, right, bottom) that holds every pixel within `tolerance` of the colour;
    // right is -1 when none is.
    std::array<int, 4> BoxOf(uint8_t red, uint8_t green, uint8_t blue, int tolerance = 0) const {
        std::array<int, 4> box{static_cast<int>(Width), static_cast<int>(Height), -1, -1};
        for (size_t y = 0; y < Height; ++y) {
            for (size_t x = 0; x < Width; ++x) {
                const uint8_t* p = At(x, y);
                if (std::abs(p[0] - red) > tolerance || std::abs(p[1] - green) > tolerance ||
                    std::abs(p[2] - blue) > tolerance)
                    continue;
                const int ix = static_cast<int>(x), iy = static_cast<int>(y);
                box = {std::min(box[0], ix), std::min(box[1], iy), std::max(box[2], ix), std::max(box[3], iy)};
            }
        }
        return box;
    }
};

Rendered RenderFirstPage(const std::filesystem::path& pdf, int dotsPerInch) {
    std::string command = "pdftoppm -r " + std::to_string(dotsPerInch) + " -f 1 -l 1 '" + pdf.string() + "'";
    FILE* pipe = popen(command.c_str(), "r");
    std::string image;
    char buffer[4096];
    for (size_t n; pipe != nullptr && (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) image.append(buffer, n);
    EXPECT_TRUE(pipe != nullptr && pclose(pipe) == 0) << "pdftoppm (poppler-utils) failed";
    // A binary PPM: "P6", width, height, 255, one white-space character, then three bytes a pixel.
    std::istringstream header(image);
    std::string magic;
    Rendered page;
    size_t maximum = 0;
    header >> magic >> page.Width >> page.Height >> maximum;
    const size_t start = static_cast<size_t>(header.tellg()) + 1;
    EXPECT_EQ(magic, "P6");
    EXPECT_EQ(image.size(), start + page.Width * page.Height * 3);
    if (image.size() == start + page.Width * page.Height * 3) page.Rgb = image.substr(start);
    else page.Width = page.Height = 0;
    return page;
}

// Whether the first page of a PDF, drawn at 36 dots per inch, has a pixel of the colour (red, green, blue).
bool FirstPageHasColour(const std::filesystem::path& pdf, uint8_t red, uint8_t green, uint8_t blue) {
    return RenderFirstPage(pdf, 36).BoxOf(red, green, blue)[2] >= 0;
}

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
        flexgrid::FlexGrid grid;
        Fill(grid, 121, 3);
        grid.RowHidden(5, true);
        grid.RowHeight(6, 0);
        grid.ColHidden(2, true);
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
    flexgrid::FlexGrid grid;
    Fill(grid, 4, 7, 1, 1);
    for (int32_t c = 1; c < 7; ++c) grid.ColWidth(c, 3000);
    grid.TextMatrix(2, 5, "Ünïcödé & <text>");
    Print(printer, grid, {});
    ASSERT_EQ(printer.PageCount(), 2);
    auto pages = PageTexts(printer.OutputFile());
    ASSERT_EQ(pages.size(), 2u);
    for (const char* text : {"R1C0", "Head3", "R3C3"}) EXPECT_TRUE(Has(pages[0], text)) << text;
    for (const char* text : {"Head4", "R1C4"}) EXPECT_FALSE(Has(pages[0], text)) << text;
    for (const char* text : {"R1C0", "Head4", "R3C6", "Ünïcödé & <text>"}) EXPECT_TRUE(Has(pages[1], text)) << text;
    EXPECT_FALSE(Has(pages[1], "R1C3"));
}

// Cells are printed as the grid shows them: a frozen row in the frozen colours, a cell's own colour over them.
TEST_F(GridPrinterTest, PrintsFrozenCellsInTheFrozenColoursUnlessTheyHaveTheirOwn) {
    for (const int32_t frozenRows : {1, 0}) {
        flexgrid::FlexGrid grid;
        grid.Rows(4);
        grid.Cols(2);
        grid.FixedCols(0);
        grid.FrozenRows(frozenRows);
        grid.BackColorFrozen(0x00C000);  // green
        grid.SetCell(flexgrid::flexcpBackColor, 1, 1, 0xFF0000);  // blue: &H00BBGGRR
        Print(printer, grid, {});
        EXPECT_EQ(FirstPageHasColour(printer.OutputFile(), 0, 0xC0, 0), frozenRows == 1) << frozenRows;
        EXPECT_TRUE(FirstPageHasColour(printer.OutputFile(), 0, 0, 0xFF)) << frozenRows;
    }
}

TEST_F(GridPrinterTest, PrintsAnEmptyGridAsOnePageAndNamesFilesSafely) {
    runtime::ScopedClock clock(std::make_shared<runtime::VirtualClock>());
    flexgrid::FlexGrid grid;
    Fill(grid, 1, 2);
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
    flexgrid::FlexGrid grid;
    Fill(grid, 3, 2);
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
    flexgrid::FlexGrid grid;
    Fill(grid, 3, 2);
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
    flexgrid::FlexGrid grid;
    Fill(grid, 3, 2);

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
    flexgrid::FlexGrid grid;
    Fill(grid, 3, 2);
    try {
        Print(printer, grid, {});
        FAIL() << "no error";
    } catch (const runtime::Error& e) {
        EXPECT_EQ(e.Number(), 482);
        EXPECT_TRUE(Has(e.Description(), "broken"));
    }
    EXPECT_TRUE(std::filesystem::exists(printer.OutputFile()));  // the document is kept
}

// Pictures loaded from image files are printed with their pixels: at their size (16 pixels at 96 dots per
// inch) where their alignment puts them, or stretched over their cell. The page is rendered at 96 dots per
// inch, where a column of 1500 twips is 100 pixels wide and a row of 480 twips 32 pixels high.
TEST_F(GridPrinterTest, PrintsCellPicturesWithTheirPixels) {
    namespace ImageFiles = orvex::testing::ImageFiles;
    const auto folder = TestEnvironment::Scratch();
    flexgrid::FlexGrid grid;
    Fill(grid, 3, 3);
    grid.RowHeight(1, 480);
    grid.RowHeight(2, 480);
    struct Picture {
        int32_t row, col;
        std::string file, bytes;
        flexgrid::PictureAlignmentSettings alignment;
    };
    const Picture pictures[] = {
        {1, 0, "red.png", ImageFiles::Png(16, 16, ImageFiles::Filled(16, 16, 0xFFFF0000)), flexgrid::flexPicAlignLeftTop},
        {1, 1, "blue.bmp", ImageFiles::Bmp(16, 16, ImageFiles::Filled(16, 16, 0xFF0000FF)), flexgrid::flexPicAlignRightBottom},
        {2, 2, "green.png", ImageFiles::Png(2, 2, ImageFiles::Filled(2, 2, 0xFF00FF00)), flexgrid::flexPicAlignStretch},
    };
    for (const Picture& p : pictures) {
        const auto picture = PictureFile::LoadPicture(ImageFiles::Write(folder / p.file, p.bytes).string());
        grid.SetCell(flexgrid::flexcpPicture, p.row, p.col, Variant(picture));
        grid.SetCell(flexgrid::flexcpPictureAlignment, p.row, p.col, Variant(int32_t{p.alignment}));
    }
    Print(printer, grid, {});
    const Rendered page = RenderFirstPage(printer.OutputFile(), 96);

    const auto red = page.BoxOf(255, 0, 0, 24), blue = page.BoxOf(0, 0, 255, 24), green = page.BoxOf(0, 255, 0, 24);
    auto width = [](const std::array<int, 4>& box) { return box[2] - box[0] + 1; };
    auto height = [](const std::array<int, 4>& box) { return box[3] - box[1] + 1; };
    ASSERT_GE(red[2], 0) << "no red picture on the page";
    ASSERT_GE(blue[2], 0) << "no blue picture on the page";
    ASSERT_GE(green[2], 0) << "no green picture on the page";
    EXPECT_NEAR(width(red), 16, 1);
    EXPECT_NEAR(height(red), 16, 1);
    EXPECT_NEAR(width(blue), 16, 1);
    EXPECT_NEAR(height(blue), 16, 1);
    // Red at the top left of its cell, blue at the bottom right of the next: one row high and two
    // columns wide between them, less the cells' margins.
    EXPECT_NEAR(blue[3] - red[1] + 1, 32, 2);
    EXPECT_NEAR(blue[2] - red[0] + 1, 200 - 6, 3);
    // Stretched over a cell a row lower and two columns on.
    EXPECT_NEAR(width(green), 100 - 6, 3);
    EXPECT_NEAR(height(green), 32, 2);
    EXPECT_NEAR(green[1] - red[1], 32, 2);
    EXPECT_NEAR(green[0] - red[0], 200, 2);
    // The text is printed beside them.
    EXPECT_TRUE(Has(PageTexts(printer.OutputFile())[0], "R1C0"));
}

}  // namespace
}  // namespace orvex::suite
