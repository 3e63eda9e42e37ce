/*
 * Handles the child grid's events for the control and adds DataGrid::DisplayPopupMenu, which only
 * shows a notice. Every handler ends in RaiseEvent, which hands a lambda to the control's sink
 * list. Because the lambdas capture by reference, they reach the grid's own argument variables. A
 * handler that runs its own step does so before the host hears the event, in the order the code
 * lists. BeforeEdit checks protection first, ValidateEdit and AfterEdit complete dates first, and
 * MouseDown and KeyUp raise HyperLinkClick or PopupMenuRequested before their own event. MouseMove
 * and MouseDown ask the control about hyperlinks through HasHyperlink and IsCellHyperlink, which
 * read the underline that SetCellHyperlink sets.
 */
#include "datagrid/DataGridEvents.h"

#include "datagrid/DataGrid.h"
#include "datagrid/modules/modGridDateFunctions.h"
#include "platform/forms/Interaction.h"

namespace orvex::datagrid {

namespace {
// Key codes that KeyUp tests. F10 counts only when Shift alone is held.
constexpr int16_t KeyContextMenu = 93;
constexpr int16_t KeyF10 = 121;
}  // namespace

// Grid() is dereferenced at once, so the control must already hold its grid when this is built.
DataGridEvents::DataGridEvents(DataGrid& control) : control_(control) { control_.Grid()->Advise(this); }

DataGridEvents::~DataGridEvents() { control_.Grid()->Unadvise(this); }

template <class Fn>
void DataGridEvents::RaiseEvent(Fn fn) {
    control_.sinks_.Raise(fn);
}

void DataGridEvents::CompleteDate(int32_t Col) {
    // The grid closes its editor before AfterEdit; the cell then already holds the text that ValidateEdit
    // completed.
    flexgrid::FlexGrid& grid = *control_.Grid();
    // Acts only on date columns while the grid reports an open edit window (non-zero); otherwise
    // nothing happens.
    if (grid.ColDataType(Col) == flexDTDate && grid.EditWindow() != 0) modGridDateFunctions::CompleteDateEdit(grid);
}

void DataGridEvents::Click() {
    RaiseEvent([&](__DataGrid& host) { host.Click(); });
}

void DataGridEvents::DblClick() {
    RaiseEvent([&](__DataGrid& host) { host.DblClick(); });
}

void DataGridEvents::KeyDown(int16_t& KeyCode, int16_t& Shift) {
    RaiseEvent([&](__DataGrid& host) { host.KeyDown(KeyCode, Shift); });
}

void DataGridEvents::KeyPress(int16_t& KeyAscii) {
    RaiseEvent([&](__DataGrid& host) { host.KeyPress(KeyAscii); });
}

void DataGridEvents::KeyUp(int16_t& KeyCode, int16_t& Shift) {
    // Shift must equal the shift mask exactly, so Ctrl+Shift+F10 does not count. The row passed is
    // the current row; the second argument is false here and true in MouseDown.
    if (KeyCode == KeyContextMenu || (Shift == flexgrid::flexShiftMask && KeyCode == KeyF10)) {
        const int32_t row = control_.Grid()->Row();
        RaiseEvent([&](__DataGrid& host) { host.PopupMenuRequested(row, false); });
    }
    // KeyUp reaches the host for every key, after any PopupMenuRequested.
    RaiseEvent([&](__DataGrid& host) { host.KeyUp(KeyCode, Shift); });
}

void DataGridEvents::MouseDown(int16_t& Button, int16_t& Shift, float& X, float& Y) {
    const flexgrid::FlexGrid& grid = *control_.Grid();
    // The cell under the pointer is read before any host code runs.
    const int32_t mouseRow = grid.MouseRow(), mouseCol = grid.MouseCol();
    if (Button == flexgrid::flexLeftButton) {
        if (control_.HasHyperlink() && control_.IsCellHyperlink(mouseRow, mouseCol)) {
            const int16_t shift = Shift;
            RaiseEvent([&](__DataGrid& host) { host.HyperLinkClick(shift, mouseRow, mouseCol); });
        }
    } else if (Button == flexgrid::flexRightButton && Shift == 0) {
        RaiseEvent([&](__DataGrid& host) { host.PopupMenuRequested(mouseRow, true); });
    }
    // MouseDown itself is raised for every button, after HyperLinkClick or PopupMenuRequested.
    RaiseEvent([&](__DataGrid& host) { host.MouseDown(Button, Shift, X, Y); });
}

void DataGridEvents::MouseMove(int16_t& Button, int16_t& Shift, float& X, float& Y) {
    flexgrid::FlexGrid& grid = *control_.Grid();
    const int32_t mouseRow = grid.MouseRow(), mouseCol = grid.MouseCol();
    flexgrid::MousePointerSettings pointer = flexgrid::flexDefault;
    // The hand pointer shows only over a link cell while the control has hyperlinks; anywhere
    // else, including outside the cells, the default pointer shows.
    if (control_.HasHyperlink() && mouseCol >= 0 && mouseRow >= 0 && control_.IsCellHyperlink(mouseRow, mouseCol)) {
        pointer = flexgrid::flexHand;
    }
    // The pointer is set only on a change, so moving within cells of one kind does not set it on
    // every move.
    if (grid.MousePointer() != pointer) grid.MousePointer(pointer);
    RaiseEvent([&](__DataGrid& host) { host.MouseMove(Button, Shift, X, Y); });
}

void DataGridEvents::MouseUp(int16_t& Button, int16_t& Shift, float& X, float& Y) {
    RaiseEvent([&](__DataGrid& host) { host.MouseUp(Button, Shift, X, Y); });
}

void DataGridEvents::SelChange() {
    RaiseEvent([&](__DataGrid& host) { host.SelChange(); });
}

void DataGridEvents::RowColChange() {
    RaiseEvent([&](__DataGrid& host) { host.RowColChange(); });
}

void DataGridEvents::BeforeMouseDown(int16_t Button, int16_t Shift, float X, float Y, bool& Cancel) {
    RaiseEvent([&](__DataGrid& host) { host.BeforeMouseDown(Button, Shift, X, Y, Cancel); });
}

void DataGridEvents::BeforeRowColChange(int32_t OldRow, int32_t OldCol, int32_t NewRow, int32_t NewCol,
                                        bool& Cancel) {
    RaiseEvent([&](__DataGrid& host) { host.BeforeRowColChange(OldRow, OldCol, NewRow, NewCol, Cancel); });
}

void DataGridEvents::AfterRowColChange(int32_t OldRow, int32_t OldCol, int32_t NewRow, int32_t NewCol) {
    RaiseEvent([&](__DataGrid& host) { host.AfterRowColChange(OldRow, OldCol, NewRow, NewCol); });
}

void DataGridEvents::BeforeSort(int32_t Col, int16_t& Order) {
    RaiseEvent([&](__DataGrid& host) { host.BeforeSort(Col, Order); });
}

void DataGridEvents::AfterSort(int32_t Col, int16_t& Order) {
    RaiseEvent([&](__DataGrid& host) { host.AfterSort(Col, Order); });
}

void DataGridEvents::BeforeEdit(int32_t Row, int32_t Col, bool& Cancel) {
    // The editor opens only on cells the protection rules allow; the host hears of no other.
    Cancel = !control_.IsCellEditable(Row, Col);
    // A protected cell returns before the host sees it, so the host can never clear its Cancel.
    if (Cancel) return;
    RaiseEvent([&](__DataGrid& host) { host.BeforeEdit(Row, Col, Cancel); });
}

void DataGridEvents::StartEdit(int32_t Row, int32_t Col, bool& Cancel) {
    RaiseEvent([&](__DataGrid& host) { host.StartEdit(Row, Col, Cancel); });
}

void DataGridEvents::ValidateEdit(int32_t Row, int32_t Col, bool& Cancel) {
    // Completion runs before the host validates, so the host's ValidateEdit comes after it.
    CompleteDate(Col);
    RaiseEvent([&](__DataGrid& host) { host.ValidateEdit(Row, Col, Cancel); });
}

void DataGridEvents::AfterEdit(int32_t Row, int32_t Col) {
    // With the edit window already gone, CompleteDate's own check makes this a no-op.
    CompleteDate(Col);
    RaiseEvent([&](__DataGrid& host) { host.AfterEdit(Row, Col); });
}

void DataGridEvents::KeyPressEdit(int32_t Row, int32_t Col, int16_t& KeyAscii) {
    RaiseEvent([&](__DataGrid& host) { host.KeyPressEdit(Row, Col, KeyAscii); });
}

void DataGridEvents::KeyDownEdit(int32_t Row, int32_t Col, int16_t& KeyCode, int16_t Shift) {
    RaiseEvent([&](__DataGrid& host) { host.KeyDownEdit(Row, Col, KeyCode, Shift); });
}

void DataGridEvents::KeyUpEdit(int32_t Row, int32_t Col, int16_t& KeyCode, int16_t Shift) {
    RaiseEvent([&](__DataGrid& host) { host.KeyUpEdit(Row, Col, KeyCode, Shift); });
}

void DataGridEvents::ChangeEdit() {
    RaiseEvent([&](__DataGrid& host) { host.ChangeEdit(); });
}

void DataGridEvents::CellButtonClick(int32_t Row, int32_t Col) {
    RaiseEvent([&](__DataGrid& host) { host.CellButtonClick(Row, Col); });
}

void DataGridEvents::OLEStartDrag(flexgrid::FlexDataObjectPtr& Data, int32_t& AllowedEffects) {
    RaiseEvent([&](__DataGrid& host) { host.OLEStartDrag(Data, AllowedEffects); });
}

void DataGridEvents::OLEGiveFeedback(int32_t& Effect, bool& DefaultCursors) {
    RaiseEvent([&](__DataGrid& host) { host.OLEGiveFeedback(Effect, DefaultCursors); });
}

void DataGridEvents::OLESetData(flexgrid::FlexDataObjectPtr& Data, int16_t& DataFormat) {
    RaiseEvent([&](__DataGrid& host) { host.OLESetData(Data, DataFormat); });
}

void DataGridEvents::OLECompleteDrag(int32_t& Effect) {
    RaiseEvent([&](__DataGrid& host) { host.OLECompleteDrag(Effect); });
}

void DataGridEvents::OLEDragOver(flexgrid::FlexDataObjectPtr& Data, int32_t& Effect, int16_t Button, int16_t Shift,
                                 float X, float Y, int16_t& State) {
    RaiseEvent([&](__DataGrid& host) { host.OLEDragOver(Data, Effect, Button, Shift, X, Y, State); });
}

void DataGridEvents::OLEDragDrop(flexgrid::FlexDataObjectPtr& Data, int32_t& Effect, int16_t Button, int16_t Shift,
                                 float X, float Y) {
    RaiseEvent([&](__DataGrid& host) { host.OLEDragDrop(Data, Effect, Button, Shift, X, Y); });
}

void DataGridEvents::OLESetCustomDataObject(runtime::Variant& CustomDataObject) {
    RaiseEvent([&](__DataGrid& host) { host.OLESetCustomDataObject(CustomDataObject); });
}

void DataGridEvents::CellChanged(int32_t Row, int32_t Col) {
    RaiseEvent([&](__DataGrid& host) { host.CellChanged(Row, Col); });
}

void DataGridEvents::ComboDropDown(int32_t Row, int32_t Col) {
    RaiseEvent([&](__DataGrid& host) { host.ComboDropDown(Row, Col); });
}

void DataGridEvents::ComboCloseUp(int32_t Row, int32_t Col, bool& FinishEdit) {
    RaiseEvent([&](__DataGrid& host) { host.ComboCloseUp(Row, Col, FinishEdit); });
}

// The control shows no menu of its own: hosts handle PopupMenuRequested and show theirs.
void DataGrid::DisplayPopupMenu(const runtime::ObjectPtr& /*frmHost*/, const runtime::ObjectPtr& /*mnuPop*/,
                                bool /*InvokedByMouseClick*/) {
    // All three arguments are ignored; every call only shows this OK-only message.
    forms::MsgBox("DisplayPopupMenu not in service: watch for PopupMenuRequested event & handle locally.",
                  forms::vbOKOnly);
}

}  // namespace orvex::datagrid
