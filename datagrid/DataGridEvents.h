#pragma once
#include <cstdint>

#include "platform/flexgrid/FlexGridEvents.h"

namespace orvex::datagrid {

class DataGrid;

// The control's handlers of its child grid's events. Each passes the grid's event on to the host as the
// control's event of the same name, at once and with the grid's arguments in the grid's order; what the
// host writes into an argument taken by reference goes back to the grid. A few add rules of their own:
// BeforeEdit keeps the editor closed on cells that may not be edited, ValidateEdit and AfterEdit complete
// date edits, MouseMove shows the link pointer over hyperlink cells, MouseDown raises HyperLinkClick and
// PopupMenuRequested, KeyUp raises PopupMenuRequested for the context-menu key and Shift+F10.
//
// Attached to the control's grid for as long as it lives. Nothing is trapped: an error in a rule of its
// own ends the handler before the host hears the event.
class DataGridEvents : public flexgrid::FlexGridEvents {
public:
    explicit DataGridEvents(DataGrid& control);
    ~DataGridEvents() override;
    DataGridEvents(const DataGridEvents&) = delete;
    DataGridEvents& operator=(const DataGridEvents&) = delete;

    void Click() override;
    void DblClick() override;
    void KeyDown(int16_t& KeyCode, int16_t& Shift) override;
    void KeyPress(int16_t& KeyAscii) override;
    void KeyUp(int16_t& KeyCode, int16_t& Shift) override;
    void MouseDown(int16_t& Button, int16_t& Shift, float& X, float& Y) override;
    void MouseMove(int16_t& Button, int16_t& Shift, float& X, float& Y) override;
    void MouseUp(int16_t& Button, int16_t& Shift, float& X, float& Y) override;
    void SelChange() override;
    void RowColChange() override;
    void BeforeMouseDown(int16_t Button, int16_t Shift, float X, float Y, bool& Cancel) override;
    void BeforeRowColChange(int32_t OldRow, int32_t OldCol, int32_t NewRow, int32_t NewCol, bool& Cancel) override;
    void AfterRowColChange(int32_t OldRow, int32_t OldCol, int32_t NewRow, int32_t NewCol) override;
    void BeforeSort(int32_t Col, int16_t& Order) override;
    void AfterSort(int32_t Col, int16_t& Order) override;
    void BeforeEdit(int32_t Row, int32_t Col, bool& Cancel) override;
    void StartEdit(int32_t Row, int32_t Col, bool& Cancel) override;
    void ValidateEdit(int32_t Row, int32_t Col, bool& Cancel) override;
    void AfterEdit(int32_t Row, int32_t Col) override;
    void KeyPressEdit(int32_t Row, int32_t Col, int16_t& KeyAscii) override;
    void KeyDownEdit(int32_t Row, int32_t Col, int16_t& KeyCode, int16_t Shift) override;
    void KeyUpEdit(int32_t Row, int32_t Col, int16_t& KeyCode, int16_t Shift) override;
    void ChangeEdit() override;
    void CellButtonClick(int32_t Row, int32_t Col) override;
    void OLEStartDrag(flexgrid::FlexDataObjectPtr& Data, int32_t& AllowedEffects) override;
    void OLEGiveFeedback(int32_t& Effect, bool& DefaultCursors) override;
    void OLESetData(flexgrid::FlexDataObjectPtr& Data, int16_t& DataFormat) override;
    void OLECompleteDrag(int32_t& Effect) override;
    void OLEDragOver(flexgrid::FlexDataObjectPtr& Data, int32_t& Effect, int16_t Button, int16_t Shift, float X,
                     float Y, int16_t& State) override;
    void OLEDragDrop(flexgrid::FlexDataObjectPtr& Data, int32_t& Effect, int16_t Button, int16_t Shift, float X,
                     float Y) override;
    void OLESetCustomDataObject(runtime::Variant& CustomDataObject) override;
    void CellChanged(int32_t Row, int32_t Col) override;
    void ComboDropDown(int32_t Row, int32_t Col) override;
    void ComboCloseUp(int32_t Row, int32_t Col, bool& FinishEdit) override;

private:
    // Raises one of the control's events on the host's sinks (the control's one way to raise events).
    template <class Fn>
    void RaiseEvent(Fn fn);
    // Completes the open editor's text when the column holds dates.
    void CompleteDate(int32_t Col);

    DataGrid& control_;
};

}  // namespace orvex::datagrid
