/*
 * Hosts a grid control inside a Qt widget. The constructor places the control on a form of its own
 * and builds a GridView on the grid found inside that control. Each resize moves the control to
 * the widget's size in twips, then places the view on the grid's own rectangle, converted back to
 * pixels, and syncs it.
 */
#include "platform/desktop/DataGridWidget.h"

#include <QResizeEvent>

#include "platform/desktop/GridView.h"
#include "platform/flexgrid/FlexGridControl.h"
#include "platform/forms/ControlExtender.h"
#include "platform/runtime/Error.h"

namespace orvex::desktop {
namespace {

// The grid the control shows: the first grid control it sites.
flexgrid::FlexGridPtr GridInside(forms::UserControl& control) {
    for (forms::Control* child : control.Controls()) {
        auto* extender = dynamic_cast<forms::ControlExtender*>(child);
        auto* grid = extender != nullptr ? dynamic_cast<flexgrid::FlexGridControl*>(&extender->Object()) : nullptr;
        if (grid != nullptr) return grid->Grid();
    }
    // Error 5 naming the control when none of its children is a grid control.
    runtime::Raise(runtime::err::InvalidProcedureCall, "The control " + control.Extender().Name() + " shows no grid");
}

// Rounds half up to whole pixels rather than cutting off: twips worth 2.5 pixels give 3, twips
// worth 2.4 give 2.
int Pixels(double twips) { return static_cast<int>(twips / GridView::TwipsPerPixel + 0.5); }

}  // namespace

DataGridWidget::DataGridWidget(QWidget* parent, const std::string& className, const std::string& name)
    : QWidget(parent), container_(std::make_shared<forms::Form>("frmDataGridWidget")),
      control_(container_->AddControl(className, name)),
      view_(new GridView(GridInside(*control_), nullptr, this)) {
    // Focus given to the widget passes to the view, so keys reach the grid.
    setFocusProxy(view_);
}

DataGridWidget::~DataGridWidget() = default;

void DataGridWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    constexpr int twips = GridView::TwipsPerPixel;
    control_->Extender().Move(0, 0, event->size().width() * twips, event->size().height() * twips);
    const flexgrid::FlexGrid& grid = *view_->Grid();
    // The grid's rectangle is read after the Move, so it reflects the control's new size.
    view_->setGeometry(Pixels(grid.Left()), Pixels(grid.Top()), Pixels(grid.Width()), Pixels(grid.Height()));
    view_->Sync();
}

}  // namespace orvex::desktop
