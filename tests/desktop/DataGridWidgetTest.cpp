// The data grid control as one widget of a Qt host: it sizes the control with itself and repaints what
// the program changes without being asked.
#include <gtest/gtest.h>

#include <QPaintEvent>
#include <QScrollBar>

#include "datagrid/DataGrid.h"
#include "platform/ado/MemoryCursor.h"
#include "platform/desktop/DataGridWidget.h"
#include "platform/desktop/GridView.h"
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

TEST(DataGridWidget, TheViewFollowsAReloadAndACellChangeWithoutSync) {
    testing::DesktopTestHost host;
    DataGridWidget widget;
    auto& control = widget.Control<datagrid::DataGrid>();
    widget.resize(400, 200);
    widget.show();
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

}  // namespace
}  // namespace orvex::desktop
