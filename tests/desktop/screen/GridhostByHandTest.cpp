// gridhost on a real X server with a window manager, used through real X input (xdotool): a click on
// the third data row of its customer grid, and the arrow keys pressed in a new window before any click.
// The program reports its selection (--report-selection); the click is aimed from the window's pixels.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include "tests/desktop/screen/XServer.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/EventWait.h"
#include "tests/support/TestEnvironment.h"

namespace orvex::desktop {
namespace {

namespace fs = std::filesystem;
using orvex::testing::ChildProcess;
using orvex::testing::TestEnvironment;
using testing::XServer;

constexpr const char* Customers = "SELECT \"CUSNO\", \"CUSNAM\", \"CUSCTY\" FROM QZTDTA.CUSTMAST ORDER BY \"CUSNO\"";

std::string Contents(const fs::path& file) {
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs xdotool to its end and gives what it printed.
std::string XDoTool(const std::vector<std::string>& arguments) {
    static int runs = 0;
    const fs::path output = TestEnvironment::Scratch() / ("xdotool" + std::to_string(++runs) + ".out");
    ChildProcess tool(ORVEX_XDOTOOL, arguments, output);
    EXPECT_TRUE(orvex::testing::WaitUntil([&] { return tool.Exited(); }, {}, {tool.Pid()})) << "xdotool hangs";
    EXPECT_TRUE(tool.ExitedWith(0)) << Contents(output);
    return Contents(output);
}

// A window manager on the test's X server, for as long as the test runs.
class WindowManager {
public:
    explicit WindowManager(XServer& server)
        : manager_(ORVEX_OPENBOX, {"--sm-disable"}, TestEnvironment::Scratch() / "openbox.out") {
        EXPECT_TRUE(server.WaitForWindowManager(std::chrono::seconds(30)))
            << Contents(TestEnvironment::Scratch() / "openbox.out");
    }
private:
    ChildProcess manager_;
};

// gridhost showing the customers, its selection reported in its output; or with other arguments, and the
// window whose title starts as given.
class Gridhost {
public:
    Gridhost(const std::vector<std::string>& arguments = {"--report-selection", Customers},
             const std::string& title = "SELECT")
        : output_(TestEnvironment::Scratch() / ("gridhost" + std::to_string(++started_) + ".out")),
          program_(TestEnvironment::BinaryFolder() / "gridhost", arguments, output_, {"ORVEX_DRIVER=desktop"}) {
        // The program's own window, not one of an earlier program that is still going away.
        window_ = XDoTool({"search", "--sync", "--onlyvisible", "--pid", std::to_string(program_.Pid()), "--name", "^" + title});
        window_.erase(window_.find_last_not_of(" \n") + 1);
        window_ = window_.substr(window_.find_last_of('\n') + 1);
    }
    const std::string& Window() const { return window_; }
    // Waits until the program reports a selection whose line contains `expected`.
    bool Reports(const std::string& expected) {
        return orvex::testing::WaitUntil([&] { return Contents(output_).find(expected) != std::string::npos; },
                                         {output_.parent_path()}, {program_.Pid()});
    }
    std::string Output() const { return Contents(output_); }

private:
    static inline int started_ = 0;
    fs::path output_;
    ChildProcess program_;
    std::string window_;
};

// The rows of a grid as painted, found down its fixed column: each row is a band of one fill colour
// between the lines that frame it, so every run of one colour at least 4 pixels high, at `x`, is a row
// (the header first). Each as its first and last pixel row.
std::vector<std::pair<int, int>> RowBands(const XServer::Picture& picture, int x) {
    constexpr int MinimumHeight = 4;
    std::vector<std::pair<int, int>> bands;
    int start = 0;
    for (int y = 1; y <= picture.Height; ++y) {
        if (y < picture.Height && picture.At(x, y) == picture.At(x, start)) continue;
        if (y - start >= MinimumHeight) bands.emplace_back(start, y - 1);
        start = y;
    }
    return bands;
}

// Where, along the row of pixels `y`, the fill at `x` ends: the fixed column's right border.
int FillEnd(const XServer::Picture& picture, int x, int y) {
    int end = x;
    while (end + 1 < picture.Width && picture.At(end + 1, y) == picture.At(x, y)) ++end;
    return end;
}

TEST(GridhostByHand, AClickOnTheThirdCustomerSelectsItAndTheKeysWorkBeforeAnyClick) {
    XServer server;
    ASSERT_TRUE(server.Connected()) << "run under xvfb-run";
    WindowManager manager(server);

    {
        Gridhost gridhost;
        ASSERT_FALSE(gridhost.Window().empty()) << gridhost.Output();
        const auto window = static_cast<xcb_window_t>(std::stoul(gridhost.Window()));
        // The rows as painted, down the fixed column (4 pixels in from the window's edge, past the grid's
        // border): wait until the grid shows the header and three rows below it.
        constexpr int FixedColumnX = 4;
        XServer::Picture picture;
        std::vector<std::pair<int, int>> rows;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while ((rows = RowBands(picture = server.Grab(window), FixedColumnX)).size() < 5 &&
               std::chrono::steady_clock::now() < end)
            server.WaitForEvents(std::chrono::milliseconds(200));
        ASSERT_GE(rows.size(), 5u) << "no rows painted: " << gridhost.Output();
        // The third data row: the fourth band, in the first data column, right of the fixed column.
        const int y = (rows[3].first + rows[3].second) / 2;
        const int x = FillEnd(picture, FixedColumnX, y) + 12;
        XDoTool({"mousemove", "--window", gridhost.Window(), std::to_string(x), std::to_string(y), "click", "1"});
        EXPECT_TRUE(gridhost.Reports(": row 3 col ")) << gridhost.Output();
    }
    {
        // A new window: the keyboard reaches its grid at once.
        Gridhost gridhost;
        ASSERT_FALSE(gridhost.Window().empty()) << gridhost.Output();
        XDoTool({"windowactivate", "--sync", gridhost.Window()});
        XDoTool({"key", "--delay", "50", "Down", "Down"});
        EXPECT_TRUE(gridhost.Reports(": row 3 col ")) << gridhost.Output();
    }
}

// How many columns of pixels a text takes on a fill when the real font draws it whole: the grid's font,
// 8.25-point MS Sans Serif, which the desktop shows in DejaVu Sans at 11 pixels.
int WholeInkWidth(const std::string& text, uint32_t fill) {
    static const QGuiApplication* qt = [] {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        static int count = 1;
        static char name[] = "test_desktop_screen";
        static char* arguments[] = {name, nullptr};
        return new QGuiApplication(count, arguments);
    }();
    (void)qt;
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(11);
    QImage image(400, 20, QImage::Format_RGB32);
    image.fill(QColor::fromRgb(fill));
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QRect(4, 0, 392, 20), Qt::AlignLeft | Qt::AlignVCenter, QString::fromStdString(text));
    painter.end();
    int first = image.width(), last = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFFu) != fill) first = std::min(first, x), last = std::max(last, x);
    return last - first + 1;
}

// "Customer 1001 as rows" shows each field's text from the catalog in its fixed column: every text is
// painted whole (as many columns of ink as the real font gives it), none cut at the column's edge.
TEST(GridhostByHand, TheFieldTextsOfACustomerAsRowsAreWholeInTheirColumn) {
    XServer server;
    ASSERT_TRUE(server.Connected()) << "run under xvfb-run";
    WindowManager manager(server);
    Gridhost gridhost({}, "Customer 1001 as rows");
    ASSERT_FALSE(gridhost.Window().empty()) << gridhost.Output();
    const auto window = static_cast<xcb_window_t>(std::stoul(gridhost.Window()));
    const std::vector<std::string> texts = {"Customer number", "Customer name", "ZIP code", "Telephone",
                                            "Created", "Credit limit", "First order"};
    // The fixed column's last pixels before its right edge hold no text: the rows as painted are found
    // down them. The edge is where the header's fill ends, from the header's left margin on.
    constexpr int MarginX = 3;
    auto rowsAtRightEdge = [](const XServer::Picture& picture) {
        const std::vector<std::pair<int, int>> header = RowBands(picture, MarginX);
        return header.empty() ? header : RowBands(picture, FillEnd(picture, MarginX, header[0].first));
    };
    XServer::Picture picture;
    std::vector<std::pair<int, int>> rows;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // The window is raised above the program's other windows until its rows show: a screen the program
    // opens after this one may cover it while the program is still starting, and the window manager may
    // not bring a window forward on activation alone (the grab then shows the screen above it).
    while ((rows = rowsAtRightEdge(picture = server.Grab(window))).size() < texts.size() + 1 &&
           std::chrono::steady_clock::now() < end) {
        XDoTool({"windowraise", gridhost.Window()});
        XDoTool({"windowactivate", "--sync", gridhost.Window()});
        server.WaitForEvents(std::chrono::milliseconds(200));
    }
    ASSERT_GE(rows.size(), texts.size() + 1) << "rows painted in a window of " << picture.Width << "x"
                                             << picture.Height << " pixels: " << rows.size() << "\n"
                                             << gridhost.Output();
    const int edge = FillEnd(picture, MarginX, rows[0].first);
    for (size_t i = 0; i < texts.size(); ++i) {
        // The row's fill, from the band's first line of pixels above the text, and its ink left of the edge.
        const auto [top, bottom] = rows[i + 1];
        const uint32_t fill = picture.At(edge, top);
        int first = edge, last = -1;
        for (int y = top; y <= bottom; ++y)
            for (int x = MarginX; x <= edge; ++x)
                if (picture.At(x, y) != fill) first = std::min(first, x), last = std::max(last, x);
        ASSERT_GE(last, first) << texts[i] << ": nothing painted";
        EXPECT_EQ(last - first + 1, WholeInkWidth(texts[i], fill)) << texts[i] << " is cut";
    }
}

}  // namespace
}  // namespace orvex::desktop
