#pragma once
#include <cstdint>

#include "platform/flexgrid/FlexDataObject.h"
#include "platform/runtime/Variant.h"

namespace orvex::flexgrid {

// The grid's event interface. A host derives from it, overrides what it handles and attaches itself
// with FlexGrid::Advise. Arguments passed by reference may be changed by the handler; the grid acts
// on the changed value when the handler returns. Comments give the event numbers hosts know them by.
class FlexGridEvents {
public:
    virtual ~FlexGridEvents() = default;

    // 9, 10
    virtual void Click() {}
    virtual void DblClick() {}
    // 11, 12, 13
    virtual void KeyDown(int16_t& /*KeyCode*/, int16_t& /*Shift*/) {}
    virtual void KeyPress(int16_t& /*KeyAscii*/) {}
    virtual void KeyUp(int16_t& /*KeyCode*/, int16_t& /*Shift*/) {}
    // 14, 15, 16 (X and Y in twips from the grid's top-left corner)
    virtual void MouseDown(int16_t& /*Button*/, int16_t& /*Shift*/, float& /*X*/, float& /*Y*/) {}
    virtual void MouseMove(int16_t& /*Button*/, int16_t& /*Shift*/, float& /*X*/, float& /*Y*/) {}
    virtual void MouseUp(int16_t& /*Button*/, int16_t& /*Shift*/, float& /*X*/, float& /*Y*/) {}
    // 17, 18
    virtual void SelChange() {}
    virtual void RowColChange() {}
    // 21, 22, 23
    virtual void BeforeMouseDown(int16_t /*Button*/, int16_t /*Shift*/, float /*X*/, float /*Y*/, bool& /*Cancel*/) {}
    virtual void BeforeRowColChange(int32_t /*OldRow*/, int32_t /*OldCol*/, int32_t /*NewRow*/, int32_t /*NewCol*/,
                                    bool& /*Cancel*/) {}
    virtual void AfterRowColChange(int32_t /*OldRow*/, int32_t /*OldCol*/, int32_t /*NewRow*/, int32_t /*NewCol*/) {}
    // outline node buttons (a click on the outline bar)
    virtual void BeforeCollapse(int32_t /*Row*/, int16_t /*State*/, bool& /*Cancel*/) {}
    virtual void AfterCollapse(int32_t /*Row*/, int16_t /*State*/) {}
    // 29, 30 (a sort asked for by a click on a column header)
    virtual void BeforeSort(int32_t /*Col*/, int16_t& /*Order*/) {}
    virtual void AfterSort(int32_t /*Col*/, int16_t& /*Order*/) {}
    // asked during a flexSortCustom sort: Cmp < 0 puts Row1 first, > 0 Row2 first
    virtual void Compare(int32_t /*Row1*/, int32_t /*Row2*/, int16_t& /*Cmp*/) {}
    // 37 to 44: the cell editor
    virtual void BeforeEdit(int32_t /*Row*/, int32_t /*Col*/, bool& /*Cancel*/) {}
    virtual void StartEdit(int32_t /*Row*/, int32_t /*Col*/, bool& /*Cancel*/) {}
    virtual void ValidateEdit(int32_t /*Row*/, int32_t /*Col*/, bool& /*Cancel*/) {}
    virtual void AfterEdit(int32_t /*Row*/, int32_t /*Col*/) {}
    virtual void KeyPressEdit(int32_t /*Row*/, int32_t /*Col*/, int16_t& /*KeyAscii*/) {}
    virtual void KeyDownEdit(int32_t /*Row*/, int32_t /*Col*/, int16_t& /*KeyCode*/, int16_t /*Shift*/) {}
    virtual void KeyUpEdit(int32_t /*Row*/, int32_t /*Col*/, int16_t& /*KeyCode*/, int16_t /*Shift*/) {}
    virtual void ChangeEdit() {}
    // 50
    virtual void CellButtonClick(int32_t /*Row*/, int32_t /*Col*/) {}
    // 53 to 59: drag and drop
    virtual void OLEStartDrag(FlexDataObjectPtr& /*Data*/, int32_t& /*AllowedEffects*/) {}
    virtual void OLEGiveFeedback(int32_t& /*Effect*/, bool& /*DefaultCursors*/) {}
    virtual void OLESetData(FlexDataObjectPtr& /*Data*/, int16_t& /*DataFormat*/) {}
    virtual void OLECompleteDrag(int32_t& /*Effect*/) {}
    virtual void OLEDragOver(FlexDataObjectPtr& /*Data*/, int32_t& /*Effect*/, int16_t /*Button*/, int16_t /*Shift*/,
                             float /*X*/, float /*Y*/, int16_t& /*State*/) {}
    virtual void OLEDragDrop(FlexDataObjectPtr& /*Data*/, int32_t& /*Effect*/, int16_t /*Button*/, int16_t /*Shift*/,
                             float /*X*/, float /*Y*/) {}
    virtual void OLESetCustomDataObject(runtime::Variant& /*CustomDataObject*/) {}
    // 60
    virtual void CellChanged(int32_t /*Row*/, int32_t /*Col*/) {}
    // 65, 66
    virtual void ComboDropDown(int32_t /*Row*/, int32_t /*Col*/) {}
    virtual void ComboCloseUp(int32_t /*Row*/, int32_t /*Col*/, bool& /*FinishEdit*/) {}
};

}  // namespace orvex::flexgrid
