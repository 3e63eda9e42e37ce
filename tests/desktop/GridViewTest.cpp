/*
 * Tests that the desktop GridView, the Qt widget a form shows for a flex grid, draws and reacts as
 * the grid engine defines. It covers DataGrid level, protection, link and selection colours;
 * hidden and resized rows and columns; clicks and double clicks, matched against the same gesture
 * made through the scripted driver; typing into a cell; arrow keys; border dragging; the vertical
 * scroll bar; and cell pictures. Each test fills a grid, shows its form and then does one of two
 * things. It either grabs the view's image and inspects pixels, or sends Qt mouse and key events
 * straight to the view, calls host.Settle(), and reads back the engine's state and the events an
 * EventLog recorded. Twips and pixels are related throughout by GridView::TwipsPerPixel.
 */
#include <gtest/gtest.h>

#include <functional>

#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>

#include "datagrid/DataGrid.h"
#include "datagrid/modules/modSetGridDefaultColor.h"
#include "platform/desktop/GridView.h"
#include "platform/desktop/OleColors.h"
#include "platform/flexgrid/GridActions.h"
#include "platform/forms/ScriptedDriver.h"
#include "platform/forms/Settings.h"
#include "platform/runtime/Conversions.h"
#include "platform/suite/PictureFile.h"
#include "tests/desktop/DesktopTestHost.h"
#include "tests/support/ImageFiles.h"
#include "tests/support/TestEnvironment.h"

namespace orvex::desktop {
namespace {

using flexgrid::FlexGrid;
using runtime::Variant;

// Records the grid's events by name, with the cell they concern where they have one.
class EventLog : public flexgrid::FlexGridEvents {
public:
    // Entries are kept in order of arrival, and the click test compares the whole vector with the
    // scripted run's, so the exact text of each entry is part of what is tested.
    std::vector<std::string> Events;

    void Click() override { Events.push_back("Click"); }
    void DblClick() override { Events.push_back("DblClick"); }
    // Only the key code is logged, not the shift state; pressing Qt::Key_N logs "KeyDown 78", as
    // the typing test expects.
    void KeyDown(int16_t& code, int16_t&) override { Events.push_back("KeyDown " + std::to_string(code)); }
    void KeyPress(int16_t& ascii) override { Events.push_back("KeyPress " + std::to_string(ascii)); }
    void KeyUp(int16_t& code, int16_t&) override { Events.push_back("KeyUp " + std::to_string(code)); }
    // Mouse events log the button and whole-twip coordinates through At; the shift argument is not
    // logged.
    void MouseDown(int16_t& button, int16_t&, float& x, float& y) override { Events.push_back("MouseDown" + At(button, x, y)); }
    void MouseMove(int16_t& button, int16_t&, float& x, float& y) override { Events.push_back("MouseMove" + At(button, x, y)); }
    void MouseUp(int16_t& button, int16_t&, float& x, float& y) override { Events.push_back("MouseUp" + At(button, x, y)); }
    void SelChange() override { Events.push_back("SelChange"); }
    void RowColChange() override { Events.push_back("RowColChange"); }
    // The cancel flag is left untouched, so the mouse press goes on to its normal handling.
    void BeforeMouseDown(int16_t button, int16_t, float x, float y, bool&) override {
        Events.push_back("BeforeMouseDown" + At(button, x, y));
    }
    void AfterCollapse(int32_t row, int16_t state) override {
        Events.push_back("AfterCollapse " + std::to_string(row) + " " + std::to_string(state));
    }
    // The cancel flag is left untouched, so the engine goes on to open its editor.
    void BeforeEdit(int32_t row, int32_t col, bool&) override { Events.push_back("BeforeEdit" + Cell(row, col)); }
    void AfterEdit(int32_t row, int32_t col) override { Events.push_back("AfterEdit" + Cell(row, col)); }

private:
    // Formats " button x,y", with the coordinates truncated toward zero: button 1 at (1507.9,
    // 480.2) gives " 1 1507,480".
    static std::string At(int16_t button, float x, float y) {
        return " " + std::to_string(button) + " " + std::to_string(static_cast<int>(x)) + "," + std::to_string(static_cast<int>(y));
    }
    // Gives " row,col", such as " 2,2", which forms the "BeforeEdit 2,2" entry the typing test
    // searches for.
    static std::string Cell(int32_t row, int32_t col) { return " " + std::to_string(row) + "," + std::to_string(col); }
};

// The same small outline on a grid: a node row over two leaves, then a plain row.
void FillOutline(FlexGrid& grid) {
    // Four columns and five rows: row 0 is the header, and rows 1 to 4 take the texts below.
    grid.Cols(4);
    grid.Rows(5);
    // The complete outline bar is drawn in column 1, where TargetOf aims when a case asks for the
    // node button.
    grid.OutlineBar(flexgrid::flexOutlineBarComplete);
    grid.OutlineCol(1);
    const char* texts[] = {"Orders", "1001", "1002", "Other"};
    // Row r takes texts[r - 1]. "Orders" (row 1) and "Other" (row 4) are level 0, and the leaves
    // 1001 and 1002 (rows 2 and 3) are level 1.
    for (int32_t row = 1; row < 5; ++row) {
        grid.TextMatrix(row, 1, texts[row - 1]);
        grid.TextMatrix(row, 2, "Cell " + std::to_string(row));
        grid.RowOutlineLevel(row, row == 1 || row == 4 ? 0 : 1);
    }
    // Only row 1 is a subtotal, which makes it the node whose collapsed state the click test
    // compares.
    grid.IsSubtotal(1, true);
    // Keyboard and mouse editing must be on for the typing test's keys to open an editor.
    grid.Editable(flexgrid::flexEDKbdMouse);
}

// A grid on the form of a program on the desktop driver, 400 x 200 pixels.
struct GridOnForm {
    // The extent is set in twips before Show, so the view is created at this size: 6000 x 3000
    // twips for the 400 x 200 pixels above.
    GridOnForm() { control.Extender().Move(0, 0, 6000, 3000); }
    // Shows the form and returns the view the form made for this grid. Tests fill the grid first
    // and call this once.
    GridView& Show() { return *host.ShowForm().ViewOf(grid); }

    // Declaration order matters: members initialise in order, the control is built on host.form,
    // and grid is taken from the control.
    testing::DesktopTestHost host;
    flexgrid::FlexGridControl control{*host.form, "grd"};
    FlexGrid& grid = *control.Grid();
};

// Truncates twips to an int, then divides, so the result rounds toward zero. At 15 twips a pixel,
// 1507.9 twips gives 1507 / 15 = 100 pixels.
QPoint PixelOf(float twipsX, float twipsY) {
    return {static_cast<int>(twipsX) / GridView::TwipsPerPixel, static_cast<int>(twipsY) / GridView::TwipsPerPixel};
}

void SendMouse(QWidget& widget, QEvent::Type type, QPoint at, Qt::MouseButton button) {
    // Press and double-click events hold the button; release and move events hold none. A move
    // sent with LeftButton, as in the resize test, therefore reports that button with no buttons
    // held.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease || type == QEvent::MouseMove ? Qt::NoButton : button;
    // The local position is also mapped to global coordinates through the widget, so both agree.
    QMouseEvent event(type, QPointF(at), widget.mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
    // sendEvent delivers the event synchronously to this widget, without going through the window
    // system.
    QApplication::sendEvent(&widget, &event);
}

// Sends a press followed by a release, both carrying the same text. Arrow keys and Return pass no
// text.
void SendKey(QWidget& widget, int key, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(&widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(&widget, &release);
}

// A pixel of the cell's own background: inside its top-right corner, clear of grid lines, the focus frame
// and left-aligned text.
QColor BackgroundOf(const QImage& image, const QRect& cell) { return image.pixelColor(cell.topRight() + QPoint(-5, 3)); }

// Whether the area holds a pixel of the colour: text is drawn smoothed, so a glyph's strokes come
// close to its colour without always hitting it exactly.
bool HasPixel(const QImage& image, const QRect& area, const QColor& color) {
    // A pixel matches when each of its channels is within 40 of the colour's; (220, 30, 30)
    // matches (255, 0, 0) because 35, 30 and 30 are all at most 40.
    constexpr int Tolerance = 40;
    // QRect's right() and bottom() are inclusive, hence <=.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (std::abs(pixel.red() - color.red()) <= Tolerance && std::abs(pixel.green() - color.green()) <= Tolerance &&
                std::abs(pixel.blue() - color.blue()) <= Tolerance)
                return true;
        }
    }
    return false;
}

TEST(GridViewTest, ARenderedDataGridShowsLevelsProtectionSelectionAndLinksInTheirColours) {
    // Colours for levels 1 and 2 are saved before the grid is shown. The cases expect them back
    // through ToQColor of the same numbers.
    forms::SaveSetting("Tolvane, Ltd\\ORVEX", "GridColors", datagrid::modSetGridDefaultColor::GridLevelKey(1), "&H00FFFF");
    forms::SaveSetting("Tolvane, Ltd\\ORVEX", "GridColors", datagrid::modSetGridDefaultColor::GridLevelKey(2), "&HFFC0C0");
    testing::DesktopTestHost host;
    auto control = std::make_shared<datagrid::DataGrid>(*host.form, "DataGrid1");
    control->Extender().Move(0, 0, 6000, 3000);
    FlexGrid& grid = *control->Grid();
    // Only the header row exists at first. Each AddRow appends one row at the level given as its
    // second argument, so rows 1 and 3 are level 1 and row 2 is level 2.
    grid.Cols(3);
    grid.Rows(1);
    control->AddRow("\tHHH\tHHH", 1, false);
    control->AddRow("\tHHH\tHHH", 2, false);
    control->AddRow("\tHHH\tHHH", 1, false);
    control->ProtectRow(2);
    control->SetCellHyperlink(1, 2);
    // The current cell is 3,1, and the selection reaches 3,2. The cases expect the current cell in
    // its level colour and only 3,2 in the selection colours.
    grid.Select(3, 1, 3, 2);
    FormWindow& window = host.ShowForm();
    GridView* view = window.ViewOf(grid);
    ASSERT_NE(view, nullptr);
    // One grab is taken, and every case reads its pixels from it.
    const QImage image = view->grab().toImage();

    struct Case {
        const char* what;
        int32_t row, col;
        QColor back;
        QColor text;
    };
    const Case cases[] = {
        {"a level-1 row", 1, 1, ToQColor(0x00FFFF), ToQColor(grid.ForeColor())},
        {"a level-2 row, protected", 2, 1, ToQColor(0xFFC0C0), ToQColor(control->ForeColorProtected())},
        {"a link", 1, 2, ToQColor(0x00FFFF), ToQColor(0xFF0000)},
        {"the selection beside the current cell", 3, 2, ToQColor(grid.BackColorSel()), ToQColor(grid.ForeColorSel())},
        {"the current cell inside the selection", 3, 1, ToQColor(0x00FFFF), ToQColor(grid.ForeColor())},
        {"a fixed cell", 0, 1, ToQColor(grid.BackColorFixed()), ToQColor(grid.ForeColorFixed())},
    };
    for (const Case& c : cases) {
        const QRect cell = view->CellRect(c.row, c.col);
        ASSERT_FALSE(cell.isEmpty()) << c.what;
        EXPECT_EQ(BackgroundOf(image, cell), c.back) << c.what;
        // Row 0 holds no text, so only its background is checked.
        if (c.row > 0) {
            // The cell is inset by 2 pixels so that grid lines and borders are not taken for text.
            EXPECT_TRUE(HasPixel(image, cell.adjusted(2, 2, -2, -2), c.text)) << c.what;
        }
    }
    // Without this check, the protected case would prove nothing if the protected colour matched
    // the ordinary fore colour.
    EXPECT_NE(ToQColor(control->ForeColorProtected()), ToQColor(grid.ForeColor()));
}

TEST(GridViewTest, HiddenRowsAndColumnsTakeNoPixelsAndResizedOnesTheirWidth) {
    GridOnForm shown;
    FlexGrid& grid = shown.grid;
    grid.Rows(6);
    grid.Cols(5);
    // Hidden row 2 and column 2 must get empty rectangles, with their neighbours meeting directly
    // across the gap.
    grid.RowHidden(2, true);
    grid.ColHidden(2, true);
    grid.ColWidth(3, 1500);
    grid.RowHeight(4, 600);
    GridView& view = shown.Show();
    EXPECT_TRUE(view.CellRect(2, 1).isEmpty());
    EXPECT_TRUE(view.CellRect(1, 2).isEmpty());
    EXPECT_EQ(view.CellRect(1, 3).left(), view.CellRect(1, 1).right() + 1);
    EXPECT_EQ(view.CellRect(3, 1).top(), view.CellRect(1, 1).bottom() + 1);
    // Integer division here matches the view's rounding of 1500 and 600 twips to whole pixels.
    EXPECT_EQ(view.CellRect(1, 3).width(), 1500 / GridView::TwipsPerPixel);
    EXPECT_EQ(view.CellRect(4, 1).height(), 600 / GridView::TwipsPerPixel);
    // The engine's own geometry agrees with the pixels.
    EXPECT_EQ(view.CellRect(1, 3).left(), (grid.BorderTwips() + grid.ColPos(3)) / GridView::TwipsPerPixel);
    EXPECT_EQ(view.CellRect(4, 1).top(), (grid.BorderTwips() + grid.RowPos(4)) / GridView::TwipsPerPixel);
}

// A point on a grid: the middle of a cell, or the node button of an outline row.
struct ClickCase {
    const char* what;
    int32_t row, col;
    bool nodeButton;
    bool doubleClick = false;  // press, release, double-click press, release
};

// Aims at the cell centre. For the node button, x moves to 4 pixels (expressed in twips) inside
// the column's left edge, and y stays at the centre.
std::pair<float, float> TargetOf(const FlexGrid& grid, const ClickCase& c) {
    auto [x, y] = grid.CellCenter(c.row, c.col);
    if (c.nodeButton) x = static_cast<float>(grid.BorderTwips() + grid.ColPos(c.col) + 4 * GridView::TwipsPerPixel);
    // Whole pixels, so that the scripted and the real person aim at the same twips.
    const QPoint pixel = PixelOf(x, y);
    // The target is rounded to whole pixels and turned back into twips: at 15 twips a pixel, x =
    // 1507 becomes pixel 100 and then 1500 twips.
    return {static_cast<float>(pixel.x() * GridView::TwipsPerPixel), static_cast<float>(pixel.y() * GridView::TwipsPerPixel)};
}

// A real double click raises what the scripted double click raises, once: the first click's events are
// not raised twice.
TEST(GridViewTest, AClickAtACellsPixelsRaisesTheEventsOfTheScriptedClick) {
    const ClickCase cases[] = {
        {"a data cell", 3, 2, false},
        {"the node button of an outline row", 1, 1, true},
        {"a fixed cell", 0, 2, false},
        {"a double click on a data cell", 3, 2, false, true},
    };
    for (const ClickCase& c : cases) {
        std::vector<std::string> scripted;
        // Row 1's collapsed state after the scripted run, which a click on the node button may
        // change.
        int16_t scriptedCollapsed = 0;
        {
            // The scripted run takes place in its own scope, under a virtual clock, so its
            // application and form are gone before the desktop run begins.
            runtime::ScopedClock clock(std::make_shared<runtime::VirtualClock>());
            auto person = std::make_shared<forms::ScriptedDriver>();
            forms::Application application(person);
            auto form = std::make_shared<forms::Form>("frmHost");
            flexgrid::FlexGridControl control(*form, "grd");
            control.Extender().Move(0, 0, 6000, 3000);
            // Both runs use DefaultTextMetrics, so their geometry matches and TargetOf gives the
            // same twips to each.
            control.Grid()->Metrics(std::make_shared<flexgrid::DefaultTextMetrics>());
            FillOutline(*control.Grid());
            form->Show();
            EventLog log;
            control.Grid()->Advise(&log);
            const auto [x, y] = TargetOf(*control.Grid(), c);
            // A scripted double click goes straight to the engine as a move and then UserDblClick.
            // A single click goes through the driver, and DoEvents then lets it be handled.
            if (c.doubleClick) {
                control.Grid()->UserMouseMove(x, y);
                control.Grid()->UserDblClick(x, y);
            } else {
                flexgrid::GridActions::ClickAt(*person, "frmHost", control.Grid(), x, y);
                application.DoEvents();
            }
            // Unadvise before the log goes out of scope.
            control.Grid()->Unadvise(&log);
            scripted = log.Events;
            scriptedCollapsed = control.Grid()->IsCollapsed(1);
        }
        GridOnForm shown;
        shown.grid.Metrics(std::make_shared<flexgrid::DefaultTextMetrics>());  // the same geometry as above
        FillOutline(shown.grid);
        GridView& view = shown.Show();
        EventLog log;
        shown.grid.Advise(&log);
        const auto [x, y] = TargetOf(shown.grid, c);
        const QPoint at = PixelOf(x, y);
        // Qt's real sequence is move, press and release, and for a double click it adds a
        // double-click press and a second release.
        SendMouse(view, QEvent::MouseMove, at, Qt::NoButton);
        SendMouse(view, QEvent::MouseButtonPress, at, Qt::LeftButton);
        SendMouse(view, QEvent::MouseButtonRelease, at, Qt::LeftButton);
        if (c.doubleClick) {
            SendMouse(view, QEvent::MouseButtonDblClick, at, Qt::LeftButton);
            SendMouse(view, QEvent::MouseButtonRelease, at, Qt::LeftButton);
        }
        shown.host.Settle();
        shown.grid.Unadvise(&log);
        EXPECT_EQ(log.Events, scripted) << c.what;
        // Exactly one Click, even for a double click.
        EXPECT_EQ(std::count(log.Events.begin(), log.Events.end(), "Click"), 1) << c.what;
        EXPECT_EQ(shown.grid.IsCollapsed(1), scriptedCollapsed) << c.what;
        // Guards against the comparison passing with both logs empty.
        EXPECT_FALSE(log.Events.empty()) << c.what;
    }
}

TEST(GridViewTest, TypingIntoACellEditsItInTheEditorTheEngineOpens) {
    GridOnForm shown;
    FlexGrid& grid = shown.grid;
    FillOutline(grid);
    // The current cell is 2,2, where the typed text must land.
    grid.Select(2, 2);
    GridView& view = shown.Show();
    EventLog log;
    grid.Advise(&log);
    // The first key opens the engine's editor; together the three keys make "New".
    SendKey(view, Qt::Key_N, "N");
    SendKey(view, Qt::Key_E, "e");
    SendKey(view, Qt::Key_W, "w");
    shown.host.Settle();
    auto* editor = view.findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->text(), QStringLiteral("New"));
    // The editor sits one pixel inside the cell on every side.
    EXPECT_EQ(editor->geometry(), view.CellRect(2, 2).adjusted(1, 1, -1, -1));
    // Return commits the edit: the text reaches the engine and the editor hides.
    SendKey(view, Qt::Key_Return);
    shown.host.Settle();
    grid.Unadvise(&log);
    EXPECT_EQ(grid.TextMatrix(2, 2), "New");
    EXPECT_FALSE(editor->isVisible());
    // AfterEdit is searched for from BeforeEdit onward. If BeforeEdit is missing, both finds
    // return end and the EXPECT_LT fails.
    const auto before = std::find(log.Events.begin(), log.Events.end(), "BeforeEdit 2,2");
    EXPECT_LT(before, std::find(before, log.Events.end(), "AfterEdit 2,2"));
    EXPECT_EQ(log.Events.front(), "KeyDown 78") << "the key comes first and opens the editor";
}

TEST(GridViewTest, KeysMoveTheCursorAsTheEngineDefines) {
    const struct {
        int key;
        int32_t row, col;
    } cases[] = {{Qt::Key_Down, 3, 2}, {Qt::Key_Right, 2, 3}, {Qt::Key_Up, 1, 2}, {Qt::Key_Left, 2, 1}};
    for (const auto& c : cases) {
        GridOnForm shown;
        FlexGrid& grid = shown.grid;
        FillOutline(grid);
        grid.Select(2, 2);
        GridView& view = shown.Show();
        SendKey(view, c.key);
        shown.host.Settle();
        EXPECT_EQ(std::make_pair(grid.Row(), grid.Col()), std::make_pair(c.row, c.col)) << c.key;
    }
}

TEST(GridViewTest, DraggingABorderResizesOnlyWhereAllowUserResizingAllows) {
    const struct {
        flexgrid::AllowUserResizeSettings setting;
        bool column;
        bool resized;
    } cases[] = {
        {flexgrid::flexResizeNone, true, false},   {flexgrid::flexResizeColumns, true, true},
        {flexgrid::flexResizeRows, true, false},   {flexgrid::flexResizeRows, false, true},
        {flexgrid::flexResizeBoth, false, true},   {flexgrid::flexResizeColumns, false, false},
    };
    for (const auto& c : cases) {
        GridOnForm shown;
        FlexGrid& grid = shown.grid;
        FillOutline(grid);
        grid.AllowUserResizing(c.setting);
        GridView& view = shown.Show();
        const int32_t before = c.column ? grid.ColWidth(1) : grid.RowHeight(1);
        // The right border of column 1 in the header row, or the bottom border of row 1 in the fixed column.
        const QRect cell = c.column ? view.CellRect(0, 1) : view.CellRect(1, 0);
        // The border pixel is the first one past the header cell's right edge, or past the fixed
        // cell's bottom edge.
        const QPoint border = c.column ? QPoint(cell.right() + 1, cell.center().y()) : QPoint(cell.center().x(), cell.bottom() + 1);
        // The drag is 20 pixels to the right for a column, or 10 pixels down for a row.
        const QPoint moved = border + (c.column ? QPoint(20, 0) : QPoint(0, 10));
        SendMouse(view, QEvent::MouseButtonPress, border, Qt::LeftButton);
        SendMouse(view, QEvent::MouseMove, moved, Qt::LeftButton);
        SendMouse(view, QEvent::MouseButtonRelease, moved, Qt::LeftButton);
        shown.host.Settle();
        const int32_t after = c.column ? grid.ColWidth(1) : grid.RowHeight(1);
        const int32_t grown = (c.column ? 20 : 10) * GridView::TwipsPerPixel;
        // A resized size is the old size rounded down to whole pixels, plus the drag. At 15 twips
        // a pixel, a width of 1000 gives 66 * 15 + 300 = 1290; a refused drag leaves the size
        // unchanged.
        EXPECT_EQ(after, c.resized ? (before / GridView::TwipsPerPixel) * GridView::TwipsPerPixel + grown : before)
            << c.setting << (c.column ? " column" : " row");
    }
}

TEST(GridViewTest, TheScrollBarFollowsTopRowAndScrollsTheGrid) {
    const struct {
        bool track;
        bool whileDragging;
    } cases[] = {{false, false}, {true, true}};
    for (const auto& c : cases) {
        GridOnForm shown;
        FlexGrid& grid = shown.grid;
        // 1000 rows make the vertical bar appear, and its value mirrors TopRow.
        grid.Rows(1000);
        grid.ScrollTrack(c.track);
        GridView& view = shown.Show();
        auto* bar = view.findChild<QScrollBar*>();
        ASSERT_NE(bar, nullptr);
        ASSERT_EQ(bar->orientation(), Qt::Vertical);
        EXPECT_TRUE(bar->isVisible());
        EXPECT_EQ(bar->value(), grid.TopRow());
        grid.TopRow(40);
        shown.host.Settle();
        EXPECT_EQ(bar->value(), 40);
        // The person drags the thumb: the grid follows at once with ScrollTrack, else on release.
        bar->setSliderDown(true);
        bar->setValue(500);
        shown.host.Settle();
        EXPECT_EQ(grid.TopRow(), c.whileDragging ? 500 : 40);
        bar->setSliderDown(false);
        shown.host.Settle();
        EXPECT_EQ(grid.TopRow(), 500);
        // The last row can be brought into view, and no further.
        bar->setValue(bar->maximum());
        shown.host.Settle();
        EXPECT_EQ(grid.BottomRow(), 999);
        EXPECT_FALSE(view.CellRect(999, 1).isEmpty());
    }
}

// The smallest rectangle that holds every pixel of the area that passes the test (empty when none does).
QRect PixelsWhere(const QImage& image, const QRect& area, const std::function<bool(const QColor&)>& test) {
    // Starts as an empty QRect; uniting it with each matching one-pixel rectangle grows the
    // bounding box. Pixels at (3,4) and (5,9) give QRect(3,4,3,6).
    QRect found;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (test(image.pixelColor(x, y))) found |= QRect(x, y, 1, 1);
    return found;
}

QRect PixelsOf(const QImage& image, const QRect& area, const QColor& color) {
    // Requires an exact match with no tolerance, unlike HasPixel; the pictures are expected in
    // their own colours.
    return PixelsWhere(image, area, [&color](const QColor& pixel) { return pixel == color; });
}

// Pictures loaded from image files are drawn with their pixels, where their alignment puts them in the
// cell, at their size (16 pixels at 96 dots per inch) or stretched over the cell; text keeps clear of a
// picture at the cell's left.
TEST(GridViewTest, CellPicturesFromImageFilesShowTheirPixelsInTheirPlace) {
    namespace ImageFiles = orvex::testing::ImageFiles;
    const auto folder = orvex::testing::TestEnvironment::Scratch();
    // A 16 x 16 PNG, a 16 x 16 BMP and a 2 x 2 PNG are written to the scratch folder and loaded
    // back as pictures.
    const auto red = suite::PictureFile::LoadPicture(
        ImageFiles::Write(folder / "red.png", ImageFiles::Png(16, 16, ImageFiles::Filled(16, 16, 0xFFFF0000))).string());
    const auto blue = suite::PictureFile::LoadPicture(
        ImageFiles::Write(folder / "blue.bmp", ImageFiles::Bmp(16, 16, ImageFiles::Filled(16, 16, 0xFF0000FF))).string());
    const auto green = suite::PictureFile::LoadPicture(
        ImageFiles::Write(folder / "green.png", ImageFiles::Png(2, 2, ImageFiles::Filled(2, 2, 0xFF00FF00))).string());
    GridOnForm shown;
    FlexGrid& grid = shown.grid;
    grid.Rows(3);
    grid.Cols(3);
    grid.ColWidth(1, 1500);
    grid.ColWidth(2, 1500);
    grid.RowHeight(1, 487);  // not a whole number of pixels
    grid.RowHeight(2, 487);
    grid.BackColor(0xFFFFFF);
    grid.TextMatrix(1, 1, "HHH");
    // The red picture uses the default alignment beside the text "HHH", the blue one is aligned
    // right-bottom, and the green one is stretched.
    grid.SetCell(flexgrid::flexcpPicture, 1, 1, Variant(red));
    grid.SetCell(flexgrid::flexcpPicture, 1, 2, Variant(blue));
    grid.SetCell(flexgrid::flexcpPictureAlignment, 1, 2, Variant(int32_t{flexgrid::flexPicAlignRightBottom}));
    grid.SetCell(flexgrid::flexcpPicture, 2, 1, Variant(green));
    grid.SetCell(flexgrid::flexcpPictureAlignment, 2, 1, Variant(int32_t{flexgrid::flexPicAlignStretch}));
    // The current cell is 2,2, which holds no picture.
    grid.Select(2, 2);
    GridView& view = shown.Show();
    const QImage image = view.grab().toImage();

    const QRect redCell = view.CellRect(1, 1), blueCell = view.CellRect(1, 2), greenCell = view.CellRect(2, 1);
    const QRect redPixels = PixelsOf(image, redCell, QColor(255, 0, 0));
    const QRect bluePixels = PixelsOf(image, blueCell, QColor(0, 0, 255));
    const QRect greenPixels = PixelsOf(image, greenCell, QColor(0, 255, 0));
    // Both unstretched pictures keep their 16-pixel size.
    EXPECT_EQ(redPixels.size(), QSize(16, 16));
    EXPECT_EQ(bluePixels.size(), QSize(16, 16));
    // The position checks allow a few pixels of margin: 4 at the left, 5 at the right, 1 at the
    // bottom and none at the top.
    EXPECT_LE(redPixels.left() - redCell.left(), 4) << "at the cell's left";
    EXPECT_EQ(redPixels.top(), redCell.top()) << "at the cell's top";
    EXPECT_LE(blueCell.right() - bluePixels.right(), 5) << "at the cell's right";
    EXPECT_LE(blueCell.bottom() - bluePixels.bottom(), 1) << "at the cell's bottom";
    // Stretched, the picture fills the cell but for its margins and its grid lines.
    EXPECT_GE(greenPixels.width(), greenCell.width() - 8);
    EXPECT_GE(greenPixels.height(), greenCell.height() - 1);
    // The text (black, smoothed) stands right of the picture at the cell's left.
    const QRect text = PixelsWhere(image, redCell, [](const QColor& pixel) { return pixel.lightness() < 100; });
    ASSERT_FALSE(text.isEmpty());
    EXPECT_GT(text.left(), redPixels.right());
}

}  // namespace
}  // namespace orvex::desktop
