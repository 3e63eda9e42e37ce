/*
 * Builds the control around one child grid control named "grd". The constructor keeps that
 * control's grid, fits it to the control's area and then runs Initialize, which turns on scroll
 * tracking, sets the colours and creates the row resizer. The destructor runs Terminate, which
 * releases the resizer. Register gives the forms layer a factory that makes the control on a
 * container. The grid and level colours are read by key through ReadGridColor, which falls back to
 * built-in values.
 */
#include "datagrid/DataGrid.h"

#include "datagrid/modules/modSetGridDefaultColor.h"
#include "platform/forms/ClassRegistry.h"

namespace orvex::datagrid {

namespace colors = modSetGridDefaultColor;

// The class name is registered before main runs. The library's link rule names this symbol, so every
// program linked with the control keeps this file, also one that only creates the control by name.
extern "C" const bool orvex_datagrid_registration = (DataGrid::Register(), true);

DataGrid::DataGrid(forms::ControlContainer& container, std::string name)
    : forms::UserControl(container, std::move(name), InitialWidth, InitialHeight),
      grdControl_(std::make_shared<flexgrid::FlexGridControl>(*this, "grd")),
      grd(grdControl_->Grid()) {
    // Resize runs before Initialize so that the grid already covers the whole control when the
    // colours and the resizer are set up.
    Resize();
    Initialize();
}

DataGrid::~DataGrid() { Terminate(); }

void DataGrid::Register() {
    forms::RegisterControlClass(ClassName, [](forms::ControlContainer& container, const std::string& name) {
        return std::make_shared<DataGrid>(container, name);
    });
}

void DataGrid::Advise(__DataGrid* sink) { sinks_.Attach(sink); }

DataGrid::Connection DataGrid::Advise(__DataGrid& sink) { return sinks_.Connect(sink); }

void DataGrid::Unadvise(__DataGrid* sink) { sinks_.Detach(sink); }

void DataGrid::Initialize() {
    grd->ScrollTrack(true);
    LoadGridColors();
    RowResizer = std::make_unique<clsGridRowResizer>();
}

void DataGrid::InitProperties() {}

void DataGrid::Resize() { grd->Move(0, 0, static_cast<int32_t>(Width()), static_cast<int32_t>(Height())); }

void DataGrid::Terminate() { RowResizer.reset(); }

void DataGrid::LoadGridColors() {
    grd->BackColor(colors::ReadGridColor("GridBackColor", colors::BuiltInBackColor));
    grd->BackColorAlternate(colors::ReadGridColor("GridBackColorAlternate", colors::BuiltInBackColorAlternate));
    DefaultLevelColors = colors::BuiltInLevelColors;
    // DefaultLevelColors is filled just above, so each of the 8 levels falls back to its built-in
    // colour when ReadGridColor finds nothing stored under that level's key.
    for (size_t level = 0; level < LevelBackColors.size(); ++level) {
        LevelBackColors[level] = colors::ReadGridColor(colors::GridLevelKey(static_cast<int>(level)),
                                                       DefaultLevelColors[level]);
    }
}

void DataGrid::SetFocus() { grd->SetFocus(); }

void DataGrid::Refresh() { grd->Refresh(); }

void DataGrid::RaiseRowAdded(int32_t row) {
    // Each attached sink's RowAdded is called with the same row index.
    sinks_.Raise([&](__DataGrid& host) { host.RowAdded(row); });
}

}  // namespace orvex::datagrid
