#pragma once
#include <memory>
#include <string>

#include <QWidget>

#include "platform/forms/Form.h"
#include "platform/forms/UserControl.h"

namespace orvex::desktop {

class GridView;

// A grid control as one widget of a Qt host: it owns the form the control sits on (never shown), the
// control (by default the data grid control, "ORVEXDataGrid.DataGrid", placed through the class
// registry) and the view of the control's grid. The control takes the widget's size, and the view
// follows what the program changes in the grid by itself (the engine tells it), so a host adds a grid
// with one line and never calls Sync:
//
//   auto* grid = new orvex::desktop::DataGridWidget(parent);
//   grid->Control<orvex::datagrid::DataGrid>().LoadSQL(...);
//
// The person's input is performed at once. A forms Application (with the DesktopDriver) must be
// running; a class that is not registered fails with 429, one without a grid inside with 5.
class DataGridWidget : public QWidget {
public:
    static constexpr const char* DefaultClass = "ORVEXDataGrid.DataGrid";

    explicit DataGridWidget(QWidget* parent = nullptr, const std::string& className = DefaultClass,
                            const std::string& name = "DataGrid1");
    ~DataGridWidget() override;

    forms::UserControl& Control() const { return *control_; }
    template <class Kind>
    Kind& Control() const {
        return dynamic_cast<Kind&>(*control_);
    }
    GridView& View() const { return *view_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    std::shared_ptr<forms::Form> container_;
    std::shared_ptr<forms::UserControl> control_;
    GridView* view_;
};

}  // namespace orvex::desktop
