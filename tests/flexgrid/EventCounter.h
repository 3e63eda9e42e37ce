/*
 * Counts grid events by name for tests. Every override ignores its arguments and calls Hit, which
 * increments that name's entry in a map owned by the test and then runs the optional On callback.
 * Because the map is held by reference, the counts survive the counter itself, and the map must
 * outlive every call. Base must declare each of these methods as virtual, or the overrides do not
 * compile.
 */
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "platform/flexgrid/FlexDataObject.h"
#include "platform/runtime/Variant.h"

namespace orvex::flexgrid::testing {

// Hears every event that the grid's sink interface and the DataGrid control's share, and counts each
// by name into a map the test keeps (so the counts outlive a sink a handler destroys); `On` runs for
// each event after it is counted. Base is FlexGridEvents or the control's __DataGrid.
template <class Base>
class EventCounter : public Base {
public:
    // Keeps a reference, not a copy: the map passed in must outlive every call of Hit.
    explicit EventCounter(std::map<std::string, int>& calls) : calls_(calls) {}
    // Optional. When it is empty, Hit only counts.
    std::function<void(const std::string&)> On;

    // No override writes its by-reference arguments, so cancel flags, key codes and effects reach
    // the grid unchanged.
    void Click() override { Hit("Click"); }
    void DblClick() override { Hit("DblClick"); }
    void KeyDown(int16_t&, int16_t&) override { Hit("KeyDown"); }
    void KeyPress(int16_t&) override { Hit("KeyPress"); }
    void KeyUp(int16_t&, int16_t&) override { Hit("KeyUp"); }
    void MouseDown(int16_t&, int16_t&, float&, float&) override { Hit("MouseDown"); }
    void MouseMove(int16_t&, int16_t&, float&, float&) override { Hit("MouseMove"); }
    void MouseUp(int16_t&, int16_t&, float&, float&) override { Hit("MouseUp"); }
    void SelChange() override { Hit("SelChange"); }
    void RowColChange() override { Hit("RowColChange"); }
    void BeforeMouseDown(int16_t, int16_t, float, float, bool&) override { Hit("BeforeMouseDown"); }
    void BeforeRowColChange(int32_t, int32_t, int32_t, int32_t, bool&) override { Hit("BeforeRowColChange"); }
    void AfterRowColChange(int32_t, int32_t, int32_t, int32_t) override { Hit("AfterRowColChange"); }
    void BeforeSort(int32_t, int16_t&) override { Hit("BeforeSort"); }
    void AfterSort(int32_t, int16_t&) override { Hit("AfterSort"); }
    void BeforeEdit(int32_t, int32_t, bool&) override { Hit("BeforeEdit"); }
    void StartEdit(int32_t, int32_t, bool&) override { Hit("StartEdit"); }
    void ValidateEdit(int32_t, int32_t, bool&) override { Hit("ValidateEdit"); }
    void AfterEdit(int32_t, int32_t) override { Hit("AfterEdit"); }
    void KeyPressEdit(int32_t, int32_t, int16_t&) override { Hit("KeyPressEdit"); }
    void KeyDownEdit(int32_t, int32_t, int16_t&, int16_t) override { Hit("KeyDownEdit"); }
    void KeyUpEdit(int32_t, int32_t, int16_t&, int16_t) override { Hit("KeyUpEdit"); }
    void ChangeEdit() override { Hit("ChangeEdit"); }
    void CellButtonClick(int32_t, int32_t) override { Hit("CellButtonClick"); }
    void OLEStartDrag(FlexDataObjectPtr&, int32_t&) override { Hit("OLEStartDrag"); }
    void OLEGiveFeedback(int32_t&, bool&) override { Hit("OLEGiveFeedback"); }
    void OLESetData(FlexDataObjectPtr&, int16_t&) override { Hit("OLESetData"); }
    void OLECompleteDrag(int32_t&) override { Hit("OLECompleteDrag"); }
    void OLEDragOver(FlexDataObjectPtr&, int32_t&, int16_t, int16_t, float, float, int16_t&) override {
        Hit("OLEDragOver");
    }
    void OLEDragDrop(FlexDataObjectPtr&, int32_t&, int16_t, int16_t, float, float) override { Hit("OLEDragDrop"); }
    void OLESetCustomDataObject(runtime::Variant&) override { Hit("OLESetCustomDataObject"); }
    void CellChanged(int32_t, int32_t) override { Hit("CellChanged"); }
    void ComboDropDown(int32_t, int32_t) override { Hit("ComboDropDown"); }
    void ComboCloseUp(int32_t, int32_t, bool&) override { Hit("ComboCloseUp"); }

protected:
    // Counts before running On, so On already sees this event in the map. Nothing of the object is
    // touched after On returns, so a handler may destroy the counter from inside On.
    void Hit(const std::string& name) {
        ++calls_[name];
        if (On) On(name);
    }

private:
    // A reference member, so the counter cannot be copy-assigned.
    std::map<std::string, int>& calls_;
};

}  // namespace orvex::flexgrid::testing
