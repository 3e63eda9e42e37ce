// The data grid control as one widget of a Qt host: it sizes the control with itself and repaints what
// the program changes without being asked.
#include <gtest/gtest.h>

#include <QPaintEvent>
#include <QScrollBar>

#include <functional>

#include "datagrid/DataGrid.h"
#include "platform/ado/MemoryCursor.h"
#include "platform/desktop/DataGridWidget.h"
#include "platform/desktop/GridView.h"
#include "platform/desktop/OleColors.h"
#include "platform/flexgrid/FlexGridEvents.h"
#include "tests/desktop/DesktopTestHost.h"

namespace orvex::desktop {
namespace {

// What Qt paints on the view: the region of each paint event.
class PaintWatch : public QObject {
public:
    explicit PaintWatch(QWidget& view) { view.installEventFilter(this); }
    QRegion Painted;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) Painted += static_cast<QPaintEvent*>(event)->region();
        return false;
    }
};

ado::RecordsetPtr Customers(int count) {
    std::vector<std::vector<runtime::Variant>> rows;
    for (int n = 0; n < count; ++n) rows.push_back({runtime::Variant(1001 + n), runtime::Variant("Customer " + std::to_string(n))});
    return std::make_shared<ado::Recordset>(std::make_unique<ado::MemoryCursor>(
        std::vector<ado::FieldInfo>{{.Name = "CUSNO", .Type = ado::adInteger},
                                    {.Name = "CUSNAM", .Type = ado::adVarChar, .DefinedSize = 30}}, std::move(rows)));
}

void Load(datagrid::DataGrid& control, int count) {
    control.LoadStart();
    ado::RecordsetPtr rs = Customers(count);
    control.LoadRecordset(rs);
    control.LoadFinish(false, false, false);
}

// A data grid widget of 400 x 200 pixels on screen, in a program on the desktop driver.
struct ShownWidget {
    ShownWidget() {
        widget.resize(400, 200);
        widget.show();
    }
    testing::DesktopTestHost host;
    DataGridWidget widget;
    datagrid::DataGrid& control = widget.Control<datagrid::DataGrid>();
};

TEST(DataGridWidget, TheViewFollowsAReloadAndACellChangeWithoutSync) {
    ShownWidget shown;
    DataGridWidget& widget = shown.widget;
    datagrid::DataGrid& control = shown.control;
    QCoreApplication::processEvents();
    // The control has the widget's size, and so does its grid on screen.
    EXPECT_EQ(control.Extender().Width(), 400 * 15);
    EXPECT_EQ(widget.View().size(), QSize(400, 200));

    Load(control, 2);
    QCoreApplication::processEvents();
    auto* vertical = widget.View().findChild<QScrollBar*>();
    ASSERT_NE(vertical, nullptr);
    EXPECT_FALSE(vertical->isVisible()) << "two rows fit";

    Load(control, 200);  // a reload: more rows than fit
    QCoreApplication::processEvents();
    EXPECT_TRUE(vertical->isVisibleTo(&widget)) << "the view did not follow the reload";

    PaintWatch watch(widget.View());
    const QRect cell = widget.View().CellRect(3, 2);
    ASSERT_FALSE(cell.isEmpty());
    control.Grid()->TextMatrix(3, 2, "Renamed");
    for (int turn = 0; turn < 2; ++turn) QCoreApplication::processEvents();  // told, then painted
    EXPECT_TRUE(watch.Painted.contains(cell)) << "the changed cell was not repainted";
    EXPECT_FALSE(watch.Painted.contains(widget.View().CellRect(5, 2))) << "only what changed is repainted";
}

// A handler of the program: whenever a cell changes, it selects rows 8 and 9 of column 1.
class CursorMover : public flexgrid::FlexGridEvents {
    flexgrid::FlexGrid& grid_;
public:
    explicit CursorMover(flexgrid::FlexGrid& grid) : grid_(grid) {}
    void CellChanged(int32_t, int32_t) override { grid_.Select(8, 1, 9, 1); }
};

// The cursor, the selection and the scroll position are the program's too: moved by host code or by a
// handler, the view shows them at the next turn of Qt's loop, without Sync.
TEST(DataGridWidget, TheViewFollowsTheCursorTheSelectionAndTheScrollPosition) {
    ShownWidget shown;
    DataGridWidget& widget = shown.widget;
    datagrid::DataGrid& control = shown.control;
    Load(control, 200);
    flexgrid::FlexGrid& grid = *control.Grid();
    grid.ColWidth(2, 9000);  // wider than the view: the columns scroll too
    grid.SelectionMode(flexgrid::flexSelectionFree);
    for (int turn = 0; turn < 2; ++turn) QCoreApplication::processEvents();
    auto* vertical = widget.View().findChild<QScrollBar*>();
    ASSERT_NE(vertical, nullptr);
    ASSERT_EQ(vertical->orientation(), Qt::Vertical);

    CursorMover mover(grid);
    struct Case {
        const char* name;
        std::function<void()> change;
        int32_t row, col;  // a cell that shows the change, painted in the selection's colour
    };
    const Case cases[] = {
        {"a selection from host code", [&] { grid.Select(2, 1, 6, 2); }, 6, 1},
        {"the selection's far corner", [&] { grid.RowSel(4); }, 4, 1},
        {"the cursor from host code", [&] { grid.Row(3); grid.RowSel(5); }, 5, 1},
        {"a handler that moves the cursor", [&] {
             const auto connection = grid.Advise(mover);
             grid.TextMatrix(2, 1, "Moved");
         }, 9, 1},
        {"TopRow from host code", [&] { grid.Select(40, 1, 41, 1); grid.TopRow(40); }, 41, 1},
    };
    for (const Case& c : cases) {
        PaintWatch watch(widget.View());
        c.change();
        for (int turn = 0; turn < 2; ++turn) QCoreApplication::processEvents();  // told, then painted
        const QRect cell = widget.View().CellRect(c.row, c.col);
        ASSERT_FALSE(cell.isEmpty()) << c.name << ": the cell is not in view";
        EXPECT_TRUE(watch.Painted.contains(cell)) << c.name << ": not repainted";
        const QImage shown = widget.View().grab().toImage();
        EXPECT_EQ(shown.pixelColor(cell.left() + 2, cell.bottom() - 2), ToQColor(grid.BackColorSel())) << c.name;
        EXPECT_EQ(vertical->value(), grid.TopRow()) << c.name << ": the scroll bar stays behind";
    }

    PaintWatch watch(widget.View());
    grid.LeftCol(2);
    for (int turn = 0; turn < 2; ++turn) QCoreApplication::processEvents();
    EXPECT_FALSE(watch.Painted.isEmpty()) << "LeftCol: not repainted";
    EXPECT_TRUE(widget.View().CellRect(41, 1).isEmpty()) << "column 1 scrolled out of view";
}

}  // namespace
}  // namespace orvex::desktop
