// The grid view under a person's hand: clicks aimed at what is painted, the wheel, and the line editor.
// Clicks are aimed from a rendered picture in which every cell has a colour of its own, never from the
// engine's or the view's own geometry.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QWheelEvent>

#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "datagrid/DataGrid.h"
#include "platform/desktop/GridView.h"
#include "platform/runtime/Conversions.h"
#include "tests/datagrid/LoadingTestData.h"
#include "tests/desktop/DesktopTestHost.h"

namespace orvex::desktop {
namespace {

using flexgrid::FlexGrid;
using runtime::Variant;

// ---- cells in colours of their own --------------------------------------------------------------

// An OLE colour (&H00BBGGRR) per cell: red the row (grids here have fewer than 256 rows), green the
// column, blue a mark that no other painted colour has.
constexpr int CellMark = 0x55;
// Example: row 3, column 2 gives blue 0x55, green 8 + 32 = 40 and red 3, which is 0x552803. Green
// fits in a byte for columns up to 15.
int32_t CellColour(int32_t row, int32_t col) { return (CellMark << 16) | ((8 + col * 16) << 8) | row; }
// In &H00BBGGRR order this is red 1, green 2, blue 3, the QColor(1, 2, 3) that PaintedCells looks
// for. Its blue is not CellMark, so it never reads as a cell colour.
constexpr int32_t SelectionColour = 0x030201;

// No lines, no text, no cursor frame: each cell paints one colour.
void PaintEveryCellItsOwnColour(FlexGrid& grid) {
    // Lines, the focus frame and the outline bar would put pixels of other colours inside cells
    // and break each cell's box.
    grid.GridLines(flexgrid::flexGridNone);
    grid.GridLinesFixed(flexgrid::flexGridNone);
    grid.FocusRect(flexgrid::flexFocusNone);
    grid.OutlineBar(flexgrid::flexOutlineBarNone);
    // Selected cells paint SelectionColour instead of their own colour, and the area past the last
    // cell is black, which matches no cell.
    grid.BackColorSel(SelectionColour);
    grid.BackColorBkg(0);
    for (int32_t row = 0; row < grid.Rows(); ++row) {
        for (int32_t col = 0; col < grid.Cols(); ++col) {
            // The text is emptied so no glyph pixels mark the cells.
            grid.TextMatrix(row, col, "");
            grid.SetCell(flexgrid::flexcpBackColor, row, col, Variant(CellColour(row, col)));
        }
    }
}

// The painted cells of a picture: each colour's bounding box, which must be filled with that colour.
std::map<std::pair<int32_t, int32_t>, QRect> PaintedCells(const QImage& image, const FlexGrid& grid) {
    // Each colour's bounding box grows pixel by pixel, and counts then shows whether the box is
    // solid.
    std::map<std::pair<int32_t, int32_t>, QRect> boxes;
    std::map<std::pair<int32_t, int32_t>, int> counts;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            std::pair<int32_t, int32_t> cell;
            // A pixel in the selection colour counts as the cursor cell, at Row and Col.
            if (pixel == QColor(1, 2, 3)) cell = {grid.Row(), grid.Col()};
            else if (pixel.blue() == CellMark && (pixel.green() - 8) % 16 == 0 && pixel.green() >= 8)
                cell = {pixel.red(), (pixel.green() - 8) / 16};
            else continue;
            // QRect |= unites the rectangles, so the box is the smallest one holding every pixel
            // of that colour.
            boxes[cell] |= QRect(x, y, 1, 1);
            ++counts[cell];
        }
    }
    // A box whose area exceeds its pixel count has gaps, so that cell is not painted as one solid
    // rectangle.
    for (const auto& [cell, box] : boxes)
        EXPECT_EQ(counts[cell], box.width() * box.height()) << "cell " << cell.first << "," << cell.second << " is no rectangle";
    return boxes;
}

void SendMouse(QWidget& widget, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::KeyboardModifiers modifiers = {}) {
    // A release reports no buttons held; a press or a move reports the button as held.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, QPointF(at), widget.mapToGlobal(QPointF(at)), button, held, modifiers);
    QApplication::sendEvent(&widget, &event);
}

// A left-button press and release at one point.
void Click(QWidget& widget, QPoint at) {
    SendMouse(widget, QEvent::MouseButtonPress, at, Qt::LeftButton);
    SendMouse(widget, QEvent::MouseButtonRelease, at, Qt::LeftButton);
}

void SendKey(QWidget& widget, int key, Qt::KeyboardModifiers modifiers = {}, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(&widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(&widget, &release);
}

// A view of a grid on its own, at a scale, sized to the grid; input is performed at once.
struct ScaledView {
    // StartQt runs in the comma expression before the GridView is built, because a widget needs
    // the QApplication to exist first.
    ScaledView(flexgrid::FlexGridPtr grid, double twipsPerPixel) : view((testing::StartQt(), std::move(grid)), nullptr) {
        view.Scale(twipsPerPixel);
        const FlexGrid& shown = *view.Grid();
        // The widget is the grid's size in pixels, twips divided by the scale and truncated; for
        // example, 6000 twips at 7.5 twips a pixel is 800 pixels.
        view.resize(static_cast<int>(shown.Width() / twipsPerPixel), static_cast<int>(shown.Height() / twipsPerPixel));
        view.show();
        view.Sync();
    }
    GridView view;
};

// The cell under the mouse when the button went down (a click on a cell partly in view then scrolls it
// whole, and the mouse up finds another cell under the pointer).
class PressedCell : public flexgrid::FlexGridEvents {
public:
    explicit PressedCell(const FlexGrid& grid) : grid_(grid) {}
    // Records MouseRow and MouseCol at the press, before the click can scroll a partly visible
    // cell.
    void MouseDown(int16_t&, int16_t&, float&, float&) override { Cell = {grid_.MouseRow(), grid_.MouseCol()}; }
    std::pair<int32_t, int32_t> Cell{-1, -1};

private:
    const FlexGrid& grid_;
};

// Clicks the centre and the four corners of every painted cell and expects the engine to hit that
// cell; the grid's scroll position is put back after each click, as a click may scroll its cell whole.
void ExpectEveryPaintedCellTakesItsClicks(const flexgrid::FlexGridPtr& grid, double twipsPerPixel, const std::string& what) {
    ScaledView shown(grid, twipsPerPixel);
    // grab renders the widget to a pixmap, and the cells are found from those pixels alone.
    const auto cells = PaintedCells(shown.view.grab().toImage(), *grid);
    // More than 8 cells must be painted, so a blank picture cannot pass.
    ASSERT_GT(cells.size(), 8u) << what;
    // The scroll position before any click, restored after each click so every painted box stays
    // valid.
    const int32_t top = grid->TopRow(), left = grid->LeftCol();
    PressedCell pressed(*grid);
    grid->Advise(&pressed);
    for (const auto& [cell, box] : cells) {
        // The corners are each cell's outermost painted pixels, so they check that the hit test
        // and the painting agree at every edge.
        for (const QPoint& at : {box.center(), box.topLeft(), box.topRight(), box.bottomLeft(), box.bottomRight()}) {
            pressed.Cell = {-1, -1};
            Click(shown.view, at);
            EXPECT_EQ(pressed.Cell, cell) << what << " at " << twipsPerPixel << " twips a pixel, pixel " << at.x() << "," << at.y();
            grid->TopRow(top);
            grid->LeftCol(left);
            // Sync makes the view show the restored scroll position before the next click.
            shown.view.Sync();
        }
    }
    // Detached before pressed is destroyed at the end of this function.
    grid->Unadvise(&pressed);
}

// A grid of 6000 x 3600 twips whose row heights come from a fixed list and whose column widths lie
// between 400 and 1396 twips, chosen by a generator seeded with seed so every run gets the same
// grid.
flexgrid::FlexGridPtr GridOf(int32_t rows, int32_t cols, uint32_t seed) {
    auto grid = std::make_shared<FlexGrid>();
    grid->Move(0, 0, 6000, 3600);
    grid->Rows(rows);
    grid->Cols(cols);
    std::mt19937 random(seed);
    const int32_t heights[] = {85, 255, 240, 137, 301, 199, 222, 610};
    for (int32_t row = 0; row < rows; ++row) grid->RowHeight(row, heights[random() % std::size(heights)]);
    for (int32_t col = 0; col < cols; ++col) grid->ColWidth(col, 400 + static_cast<int32_t>(random() % 997));
    return grid;
}

TEST(GridViewInput, EveryPaintedCellTakesTheClicksAimedAtItsPixels) {
    struct Case {
        const char* what;
        std::function<flexgrid::FlexGridPtr()> make;
    };
    const Case cases[] = {
        {"random row heights", [] { return GridOf(60, 8, 1); }},
        {"fixed and frozen rows and columns, scrolled",
         [] {
             auto grid = GridOf(80, 12, 2);
             // Two fixed rows, the frozen rows and a frozen column stay in place while TopRow and
             // LeftCol scroll the rest.
             grid->FixedRows(2);
             grid->FrozenRows(2);
             grid->FrozenCols(1);
             grid->TopRow(23);
             grid->LeftCol(5);
             return grid;
         }},
        {"hidden rows and columns, scrolled",
         [] {
             auto grid = GridOf(70, 9, 3);
             // Hidden rows and the hidden column must paint nothing and take no clicks; rows 20
             // and 21 lie just below the scrolled top at 19.
             for (int32_t row : {1, 4, 5, 6, 20, 21}) grid->RowHidden(row, true);
             grid->ColHidden(2, true);
             grid->TopRow(19);
             return grid;
         }},
        {"an extended last column",
         [] {
             auto grid = GridOf(30, 3, 4);
             for (int32_t col = 0; col < 3; ++col) grid->ColWidth(col, 700);
             // Three 700-twip columns leave most of the 6000-twip width empty for ExtendLastCol to
             // fill.
             grid->ExtendLastCol(true);
             return grid;
         }},
    };
    // Each case builds a new grid for each scale. 15, 12 and 7.5 twips a pixel give 1, 1.25 and 2
    // pixels per 15 twips, so cell edges fall both on whole pixels and between them.
    for (const Case& c : cases) {
        for (const double scale : {15.0, 12.0, 7.5}) {
            flexgrid::FlexGridPtr grid = c.make();
            PaintEveryCellItsOwnColour(*grid);
            ExpectEveryPaintedCellTakesItsClicks(grid, scale, c.what);
        }
    }
}

// A DataGrid loaded as a program loads it (LoadStart, LoadRecordset with spacer rows a third of the
// record rows' height, LoadFinish), then scrolled.
TEST(GridViewInput, AfterALoadEveryPaintedCellTakesItsClicks) {
    // A fresh host and control for each scale and scroll position, so each load starts from
    // nothing.
    for (const double scale : {15.0, 12.0, 7.5}) {
        for (const int32_t scrolledTo : {0, 9}) {
            testing::DesktopTestHost host;
            auto control = std::make_shared<datagrid::DataGrid>(*host.form, "DataGrid1");
            control->Extender().Move(0, 0, 6000, 3000);
            std::vector<std::vector<Variant>> records;
            for (int32_t n = 0; n < 40; ++n)
                records.push_back({Variant(1001 + n), Variant("Customer " + std::to_string(n))});
            ado::RecordsetPtr rs = datagrid::testing::MakeRecordset(
                {{"CUSNO", ado::adNumeric, 7, 0}, {"CUSNAM", ado::adVarChar}}, records);
            // Alternate loading puts spacer rows among the records, so the grid holds more than
            // the 40 record rows.
            control->LoadAlternateRows(true);
            control->LoadStart();
            control->LoadRecordset(rs);
            control->LoadFinish(false, false, false);
            flexgrid::FlexGridPtr grid = control->Grid();
            ASSERT_GT(grid->Rows(), 40);
            // TopRow 0 means the grid is left where the load put it.
            if (scrolledTo > 0) grid->TopRow(scrolledTo);
            PaintEveryCellItsOwnColour(*grid);
            ExpectEveryPaintedCellTakesItsClicks(grid, scale, scrolledTo > 0 ? "loaded, scrolled" : "loaded");
        }
    }
}

// ---- the wheel ----------------------------------------------------------------------------------

// A view whose input waits in a queue, as it does while the program is busy: a burst of wheel deltas
// arrives before any of it is performed.
struct QueuedView {
    // The input callback only queues, so a whole burst of events is created before any of it
    // scrolls the grid.
    explicit QueuedView(flexgrid::FlexGridPtr grid)
        : view((testing::StartQt(), std::move(grid)), [this](std::function<void()> input) { queue.push_back(std::move(input)); }) {
        const FlexGrid& shown = *view.Grid();
        // Sized at GridView's own TwipsPerPixel, since this view gets no Scale call.
        view.resize(shown.Width() / GridView::TwipsPerPixel, shown.Height() / GridView::TwipsPerPixel);
        view.Sync();
    }
    void Perform() {
        // Runs the queued input in arrival order, then empties the queue and syncs the view.
        for (auto& input : queue) input();
        queue.clear();
        view.Sync();
    }
    std::vector<std::function<void()>> queue;
    GridView view;
};

void SendWheel(QWidget& widget, QPoint delta) {
    // The pointer is at pixel 10,10; the pixel delta is empty and the angle delta carries the
    // given value, not inverted.
    const QPointF at(10, 10);
    QWheelEvent event(at, widget.mapToGlobal(at), QPoint(), delta, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&widget, &event);
}

TEST(GridViewInput, AWheelBurstScrollsByEveryDeltaInIt) {
    struct Case {
        int delta;       // of each event, in 120ths of a notch (negative: down or right)
        int events;
        bool vertical;
    };
    // Deltas smaller than a notch (-40) must add up rather than be dropped, and -360 is three
    // notches in a single event.
    const Case cases[] = {{-120, 10, true}, {-40, 12, true}, {-360, 4, true}, {-120, 2, false}, {-40, 6, false},
                          {-360, 1, false}};
    testing::StartQt();
    // Rows or columns per notch come from the desktop setting, so the expected moves scale with
    // it.
    const int lines = QApplication::wheelScrollLines();  // the desktop's setting
    for (const Case& c : cases) {
        auto grid = std::make_shared<FlexGrid>();
        grid->Move(0, 0, 6000, 3600);
        // 1000 rows and 200 columns leave room for every case to scroll without reaching an end.
        grid->Rows(1000);
        grid->Cols(200);
        QueuedView shown(grid);
        const int32_t before = c.vertical ? grid->TopRow() : grid->LeftCol();
        for (int n = 0; n < c.events; ++n) SendWheel(shown.view, c.vertical ? QPoint(0, c.delta) : QPoint(c.delta, 0));
        shown.Perform();
        const int32_t moved = (c.vertical ? grid->TopRow() : grid->LeftCol()) - before;
        // Example with 3 lines a notch: -40 x 12 is four notches and moves 12 rows; -360 x 1
        // sideways moves 9 columns.
        EXPECT_EQ(moved, -c.delta * c.events * lines / 120) << c.delta << " x " << c.events << (c.vertical ? " rows" : " columns");
        // And back up, in the same steps.
        for (int n = 0; n < c.events; ++n) SendWheel(shown.view, c.vertical ? QPoint(0, -c.delta) : QPoint(-c.delta, 0));
        shown.Perform();
        EXPECT_EQ(c.vertical ? grid->TopRow() : grid->LeftCol(), before) << c.delta << " back";
    }
}

TEST(GridViewInput, CtrlHomeAfterWheelScrollingBringsTheTopBack) {
    auto grid = std::make_shared<FlexGrid>();
    grid->Move(0, 0, 6000, 3600);
    grid->Rows(500);
    QueuedView shown(grid);
    // The cursor starts on row 1, the row Ctrl+Home must bring it back to.
    ASSERT_EQ(grid->Row(), 1);
    // Five notches down, queued and then performed, move the top row away from row 1.
    for (int n = 0; n < 5; ++n) SendWheel(shown.view, QPoint(0, -120));
    shown.Perform();
    ASSERT_GT(grid->TopRow(), 1);
    // Ctrl+Home goes through the same queue, so it runs after the wheel scrolling has taken
    // effect.
    SendKey(shown.view, Qt::Key_Home, Qt::ControlModifier);
    shown.Perform();
    EXPECT_EQ(grid->TopRow(), 1);
    EXPECT_EQ(grid->Row(), 1);
}

// ---- the line editor ----------------------------------------------------------------------------

// Records the editing events in order.
class EditLog : public flexgrid::FlexGridEvents {
public:
    std::vector<std::string> Events;
    void ChangeEdit() override { Events.push_back("ChangeEdit"); }
    // The key code and shift as the engine passes them, before the editor acts on the key.
    void KeyDownEdit(int32_t, int32_t, int16_t& code, int16_t shift) override {
        Events.push_back("KeyDownEdit " + std::to_string(code) + " " + std::to_string(shift));
    }
    void ComboDropDown(int32_t, int32_t) override { Events.push_back("ComboDropDown"); }
    // finish is in and out; its value on arrival is logged.
    void ComboCloseUp(int32_t, int32_t, bool& finish) override { Events.push_back(finish ? "ComboCloseUp finish" : "ComboCloseUp"); }
    void AfterEdit(int32_t row, int32_t col) override { Events.push_back("AfterEdit " + std::to_string(row) + "," + std::to_string(col)); }
};

// An editable grid of 10 x 4 with the cursor on cell (2, 2), its view focused.
flexgrid::FlexGridPtr EditableGrid() {
    auto grid = std::make_shared<FlexGrid>();
    grid->Move(0, 0, 6000, 3600);
    grid->Rows(10);
    grid->Cols(4);
    // Both the keyboard and the mouse can start editing, and Select(2, 2) puts the cursor on the
    // cell that typing edits.
    grid->Editable(flexgrid::flexEDKbdMouse);
    grid->Select(2, 2);
    return grid;
}

struct EditedGrid {
    // log is advised before any input, so every editing event is recorded. The view takes the
    // focus, processEvents delivers the activation, and the editor is found here as the view's
    // child QLineEdit, before any typing.
    EditedGrid() {
        grid->Advise(&log);
        shown.view.activateWindow();
        shown.view.setFocus();
        QApplication::processEvents();
        editor = shown.view.findChild<QLineEdit*>();
    }
    // Unadvise runs in the destructor body, before the members, log among them, are destroyed.
    ~EditedGrid() { grid->Unadvise(&log); }
    void Type(const QString& text) {
        // Each character goes in as key code 0 with the character as text, one press and one
        // release per character.
        for (const QChar character : text) SendKey(shown.view, 0, {}, QString(character));
    }
    // grid must be declared before shown, whose initializer uses it.
    flexgrid::FlexGridPtr grid = EditableGrid();
    ScaledView shown{grid, 15};
    EditLog log;
    QLineEdit* editor = nullptr;
};

TEST(GridViewInput, TheEditorSelectsCutsCopiesAndPastesLikeATextField) {
    EditedGrid edited;
    GridView& view = edited.shown.view;
    FlexGrid& grid = *edited.grid;
    edited.Type("abcd");
    // Typing into the current cell opened the editor.
    ASSERT_NE(grid.EditWindow(), 0);
    ASSERT_NE(edited.editor, nullptr);
    EXPECT_TRUE(edited.editor->hasFocus()) << "the editor has the focus, so its caret shows";
    // Two Shift+Left presses from the end select the last two characters.
    SendKey(view, Qt::Key_Left, Qt::ShiftModifier);
    SendKey(view, Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(grid.EditSelText(), "cd");
    EXPECT_EQ(edited.editor->selectedText(), QStringLiteral("cd"));
    SendKey(view, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("cd"));
    // The anchor stays at the end, where the earlier selection began, so Shift+Home now covers the
    // whole text.
    SendKey(view, Qt::Key_Home, Qt::ShiftModifier);
    EXPECT_EQ(grid.EditSelText(), "abcd") << "Shift+Home selects from the anchor to the start";
    SendKey(view, Qt::Key_End);
    // End and two Left presses put the caret between b and c, so the next Shift+Home selects ab.
    SendKey(view, Qt::Key_Left);
    SendKey(view, Qt::Key_Left);
    SendKey(view, Qt::Key_Home, Qt::ShiftModifier);
    EXPECT_EQ(grid.EditSelText(), "ab");
    SendKey(view, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(grid.EditText(), "cd");
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("ab"));
    SendKey(view, Qt::Key_End);
    // Pasting at the end appends the ab that was cut.
    SendKey(view, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(grid.EditText(), "cdab");
    EXPECT_EQ(edited.editor->text(), QStringLiteral("cdab"));
    SendKey(view, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(grid.EditSelText(), "cdab") << "Ctrl+A selects the whole text";
    // Typing over a selection replaces it.
    edited.Type("Z");
    EXPECT_EQ(grid.EditText(), "Z");
    // Return ends editing, closes the editor and writes Z into the cell.
    SendKey(view, Qt::Key_Return);
    EXPECT_EQ(grid.EditWindow(), 0);
    EXPECT_EQ(grid.TextMatrix(2, 2), "Z");
    // Every key reached the engine as the key it is, before the editor acted on it.
    const std::vector<std::string>& events = edited.log.Events;
    // Ctrl+X is logged as KeyDownEdit 88 2, and the ChangeEdit right after it shows the key event
    // came before the cut took effect.
    const auto cut = std::find(events.begin(), events.end(), "KeyDownEdit 88 2");
    ASSERT_NE(cut, events.end());
    EXPECT_EQ(*(cut + 1), "ChangeEdit");
    EXPECT_EQ(events.back(), "AfterEdit 2,2");
}

TEST(GridViewInput, TheMouseSelectsInTheEditor) {
    EditedGrid edited;
    GridView& view = edited.shown.view;
    edited.Type("hello");
    ASSERT_NE(edited.grid->EditWindow(), 0);
    // A drag across the editor, from just inside its left edge to just inside its right edge, sent
    // to the view, which must hand it to the editor.
    const QRect box = edited.editor->geometry();
    const QPoint start(box.left() + 1, box.center().y()), end(box.right() - 1, box.center().y());
    SendMouse(view, QEvent::MouseButtonPress, start, Qt::LeftButton);
    SendMouse(view, QEvent::MouseMove, end, Qt::LeftButton);
    SendMouse(view, QEvent::MouseButtonRelease, end, Qt::LeftButton);
    EXPECT_EQ(edited.grid->EditSelText(), "hello");
    EXPECT_NE(edited.grid->EditWindow(), 0) << "a click in the editor keeps it open";
}

TEST(GridViewInput, AClickOnAnItemOfTheDroppedListChoosesIt) {
    EditedGrid edited;
    GridView& view = edited.shown.view;
    FlexGrid& grid = *edited.grid;
    // Pipe-separated items make column 2 a combo list; F2 opens the editor and F4 drops the list.
    grid.ColComboList(2, "Red|Green|Blue");
    SendKey(view, Qt::Key_F2);
    ASSERT_NE(grid.EditWindow(), 0);
    SendKey(view, Qt::Key_F4);
    ASSERT_TRUE(grid.EditComboDropped());
    auto* list = view.findChild<QListWidget*>();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->isVisible());
    // Item 1 is Green. Its centre is mapped from the list's viewport to view coordinates, because
    // the click is sent to the view.
    const QRect item = list->visualItemRect(list->item(1));
    Click(view, list->viewport()->mapTo(&view, item.center()));
    EXPECT_EQ(grid.EditWindow(), 0);
    EXPECT_EQ(grid.TextMatrix(2, 2), "Green");
    const std::vector<std::string>& events = edited.log.Events;
    // Choosing an item closes the list with finish set, which ends the edit and writes Green into
    // the cell.
    const auto closed = std::find(events.begin(), events.end(), "ComboCloseUp finish");
    ASSERT_NE(closed, events.end());
    EXPECT_EQ(events.back(), "AfterEdit 2,2");
}

// ---- resizing by hand ---------------------------------------------------------------------------

TEST(GridViewInput, ADraggedBorderMovesAsItIsDraggedAndADoubleClickFitsTheColumnOrRow) {
    auto grid = std::make_shared<FlexGrid>();
    grid->Move(0, 0, 6000, 3600);
    grid->Rows(5);
    grid->Cols(4);
    // At first only columns can be resized; flexResizeBoth later allows rows too.
    grid->AllowUserResizing(flexgrid::flexResizeColumns);
    grid->TextMatrix(1, 1, "A rather long text that does not fit");
    ScaledView shown(grid, 15);
    const int32_t before = grid->ColWidth(1);
    const QRect header = shown.view.CellRect(0, 1);
    // The pixel just right of the header cell's last pixel is the border that the drag grabs.
    const QPoint border(header.right() + 1, header.center().y());
    SendMouse(shown.view, QEvent::MouseButtonPress, border, Qt::LeftButton);
    SendMouse(shown.view, QEvent::MouseMove, border + QPoint(30, 0), Qt::LeftButton);
    // 30 pixels at 15 twips a pixel is 450 twips.
    EXPECT_EQ(grid->ColWidth(1), before + 30 * 15) << "the column follows the pointer before the button is let go";
    SendMouse(shown.view, QEvent::MouseButtonRelease, border + QPoint(30, 0), Qt::LeftButton);
    EXPECT_EQ(grid->ColWidth(1), before + 30 * 15);

    // A separate grid with the same text, fitted by AutoSize, gives the width the double-click
    // must produce; grid's own width has already been changed by the drag.
    auto fitted = std::make_shared<FlexGrid>();
    fitted->Rows(5);
    fitted->Cols(4);
    fitted->TextMatrix(1, 1, "A rather long text that does not fit");
    fitted->AutoSize(1);
    // The border has moved with the drag, so it is found again from CellRect.
    const QRect now = shown.view.CellRect(0, 1);
    const QPoint moved(now.right() + 1, now.center().y());
    QMouseEvent twice(QEvent::MouseButtonDblClick, QPointF(moved), shown.view.mapToGlobal(QPointF(moved)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&shown.view, &twice);
    EXPECT_EQ(grid->ColWidth(1), fitted->ColWidth(1)) << "as AutoSize fits it";

    // A row's border in the fixed column: the row fits its two lines.
    grid->AllowUserResizing(flexgrid::flexResizeBoth);
    // The \r splits the cell's text into two lines.
    grid->TextMatrix(2, 2, "Two\rlines");
    fitted->TextMatrix(2, 2, "Two\rlines");
    fitted->AutoSizeMode(flexgrid::flexAutoSizeRowHeight);
    // The reference grid, in row-height mode, fits its rows to their text.
    fitted->AutoSize(0, 3);
    // Sync before CellRect, because the text and the resizing mode changed.
    shown.view.Sync();
    const QRect fixedCell = shown.view.CellRect(2, 0);
    // The bottom border of row 2, grabbed in fixed column 0.
    const QPoint rowBorder(fixedCell.center().x(), fixedCell.bottom() + 1);
    QMouseEvent onRow(QEvent::MouseButtonDblClick, QPointF(rowBorder), shown.view.mapToGlobal(QPointF(rowBorder)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&shown.view, &onRow);
    EXPECT_EQ(grid->RowHeight(2), fitted->RowHeight(2));
    EXPECT_GT(grid->RowHeight(2), fitted->RowHeight(1)) << "two lines are higher than one";
}

}  // namespace
}  // namespace orvex::desktop
