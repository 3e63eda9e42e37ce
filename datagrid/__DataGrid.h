#pragma once
#include <cstdint>

#include "platform/flexgrid/FlexDataObject.h"
#include "platform/runtime/Variant.h"

namespace orvex::datagrid {

// The event interface of the DataGrid control. A host derives from it, overrides the events it handles
// and attaches itself with DataGrid::Advise. Arguments taken by reference may be changed by the handler;
// the control passes the changed value on. Each event's dispatch id is in DispId.
class __DataGrid {
public:
    enum DispId : int32_t {
        dispidClick = 1,
        dispidDblClick = 2,
        dispidHyperLinkClick = 3,
        dispidAfterEdit = 4,
        dispidBeforeEdit = 5,
        dispidBeforeRowColChange = 6,
        dispidAfterRowColChange = 7,
        dispidCellChanged = 8,
        dispidChangeEdit = 9,
        dispidComboCloseUp = 10,
        dispidComboDropDown = 11,
        dispidKeyDown = 12,
        dispidKeyDownEdit = 13,
        dispidKeyPress = 14,
        dispidKeyPressEdit = 15,
        dispidKeyUp = 16,
        dispidKeyUpEdit = 17,
        dispidMouseDown = 18,
        dispidMouseMove = 19,
        dispidMouseUp = 20,
        dispidRowAdded = 21,
        dispidRowColChange = 22,
        dispidStartEdit = 23,
        dispidValidateEdit = 24,
        dispidPopupMenuRequested = 25,
        dispidBeforeMouseDown = 26,
        dispidOLECompleteDrag = 27,
        dispidOLEDragDrop = 28,
        dispidOLEDragOver = 29,
        dispidOLEGiveFeedback = 30,
        dispidOLESetCustomDataObject = 31,
        dispidOLESetData = 32,
        dispidOLEStartDrag = 33,
        dispidBeforeSort = 34,
        dispidAfterSort = 35,
        dispidSelChange = 36,
        dispidCellButtonClick = 37,
    };

    virtual ~__DataGrid() = default;

    virtual void Click() {}
    virtual void DblClick() {}
    virtual void HyperLinkClick(int16_t /*KeyboardShift*/, int32_t /*Row*/, int32_t /*Col*/) {}
    virtual void AfterEdit(int32_t /*Row*/, int32_t /*Col*/) {}
    virtual void BeforeEdit(int32_t /*Row*/, int32_t /*Col*/, bool& /*Cancel*/) {}
    virtual void BeforeRowColChange(int32_t /*OldRow*/, int32_t /*OldCol*/, int32_t /*NewRow*/, int32_t /*NewCol*/,
                                    bool& /*Cancel*/) {}
    virtual void AfterRowColChange(int32_t /*OldRow*/, int32_t /*OldCol*/, int32_t /*NewRow*/, int32_t /*NewCol*/) {}
    virtual void CellChanged(int32_t /*Row*/, int32_t /*Col*/) {}
    virtual void CellButtonClick(int32_t /*Row*/, int32_t /*Col*/) {}
    virtual void ChangeEdit() {}
    virtual void ComboCloseUp(int32_t /*Row*/, int32_t /*Col*/, bool& /*FinishEdit*/) {}
    virtual void ComboDropDown(int32_t /*Row*/, int32_t /*Col*/) {}
    virtual void KeyDown(int16_t& /*KeyCode*/, int16_t& /*Shift*/) {}
    virtual void KeyDownEdit(int32_t /*Row*/, int32_t /*Col*/, int16_t& /*KeyCode*/, int16_t /*Shift*/) {}
    virtual void KeyPress(int16_t& /*KeyAscii*/) {}
    virtual void KeyPressEdit(int32_t /*Row*/, int32_t /*Col*/, int16_t& /*KeyAscii*/) {}
    virtual void KeyUp(int16_t& /*KeyCode*/, int16_t& /*Shift*/) {}
    virtual void KeyUpEdit(int32_t /*Row*/, int32_t /*Col*/, int16_t& /*KeyCode*/, int16_t /*Shift*/) {}
    virtual void BeforeMouseDown(int16_t /*Button*/, int16_t /*Shift*/, float /*X*/, float /*Y*/, bool& /*Cancel*/) {}
    virtual void MouseDown(int16_t& /*Button*/, int16_t& /*Shift*/, float& /*X*/, float& /*Y*/) {}
    virtual void MouseMove(int16_t& /*Button*/, int16_t& /*Shift*/, float& /*X*/, float& /*Y*/) {}
    virtual void MouseUp(int16_t& /*Button*/, int16_t& /*Shift*/, float& /*X*/, float& /*Y*/) {}
    virtual void RowAdded(int32_t /*Row*/) {}
    virtual void RowColChange() {}
    virtual void StartEdit(int32_t /*Row*/, int32_t /*Col*/, bool& /*Cancel*/) {}
    virtual void ValidateEdit(int32_t /*Row*/, int32_t /*Col*/, bool& /*Cancel*/) {}
    virtual void PopupMenuRequested(int32_t /*Row*/, bool /*InvokedByMouseClick*/) {}
    virtual void OLECompleteDrag(int32_t& /*Effect*/) {}
    virtual void OLEDragDrop(flexgrid::FlexDataObjectPtr& /*Data*/, int32_t& /*Effect*/, int16_t /*Button*/,
                             int16_t /*Shift*/, float /*X*/, float /*Y*/) {}
    virtual void OLEDragOver(flexgrid::FlexDataObjectPtr& /*Data*/, int32_t& /*Effect*/, int16_t /*Button*/,
                             int16_t /*Shift*/, float /*X*/, float /*Y*/, int16_t& /*State*/) {}
    virtual void OLEGiveFeedback(int32_t& /*Effect*/, bool& /*DefaultCursors*/) {}
    virtual void OLESetCustomDataObject(runtime::Variant& /*CustomDataObject*/) {}
    virtual void OLESetData(flexgrid::FlexDataObjectPtr& /*Data*/, int16_t& /*DataFormat*/) {}
    virtual void OLEStartDrag(flexgrid::FlexDataObjectPtr& /*Data*/, int32_t& /*AllowedEffects*/) {}
    virtual void SelChange() {}
    virtual void BeforeSort(int32_t /*Col*/, int16_t& /*Order*/) {}
    virtual void AfterSort(int32_t /*Col*/, int16_t& /*Order*/) {}
};

}  // namespace orvex::datagrid
