/*
 * Tests a FlexGrid through the grid's event interface: EventLog subscribes to one grid, turns each
 * event it hears into a short text in Events, and lets a test change by-reference arguments
 * through optional hooks. Its lifetime is its subscription: construction calls Advise and
 * destruction calls Unadvise on the same grid. A test reads Events or Joined after driving the
 * grid, and calls Clear between steps to start a fresh record.
 */
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "tests/support/ErrorOf.h"
#include "platform/flexgrid/FlexGrid.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Error.h"

namespace orvex::flexgrid::testing {

using orvex::testing::ErrorOf;

// Records the grid's events as short texts ("BeforeEdit 1,1") and lets a test answer by-reference
// arguments through the hooks.
class EventLog : public FlexGridEvents {
public:
    // The grid is held by reference and is needed again in the destructor, so the grid must
    // outlive the log.
    explicit EventLog(FlexGrid& grid) : grid_(grid) { grid.Advise(this); }
    ~EventLog() override { grid_.Unadvise(this); }

    // Texts are appended in the order the grid raises events, each one recorded before any hook
    // for it runs.
    std::vector<std::string> Events;
    // Each hook is optional and is skipped while empty; when set, it runs after its event is
    // logged and may set the cancel flag the grid passed in.
    std::function<void(int32_t, int32_t, bool&)> OnBeforeEdit, OnValidateEdit, OnBeforeRowColChange;
    // OnKeyPress gets the key code and OnBeforeSort gets the sort order by reference, so either
    // can change what the grid goes on with.
    std::function<void(int16_t&)> OnKeyPress, OnBeforeSort;

    void Clear() { Events.clear(); }
    // Builds the texts into one line with "; " only between entries, e.g. {"Click", "SelChange"}
    // gives "Click; SelChange"; an empty log gives "".
    std::string Joined() const {
        std::string all;
        for (const auto& e : Events) all += (all.empty() ? "" : "; ") + e;
        return all;
    }

    void Click() override { Add("Click"); }
    void DblClick() override { Add("DblClick"); }
    // Key codes and shift states are logged, but no hook is offered here, so a test cannot change
    // them.
    void KeyDown(int16_t& code, int16_t& shift) override { Add("KeyDown " + N(code) + "," + N(shift)); }
    void KeyPress(int16_t& ascii) override {
        Add("KeyPress " + N(ascii));
        if (OnKeyPress) OnKeyPress(ascii);
    }
    void KeyUp(int16_t& code, int16_t& shift) override { Add("KeyUp " + N(code) + "," + N(shift)); }
    void MouseDown(int16_t& b, int16_t& s, float&, float&) override { Add("MouseDown " + N(b) + "," + N(s)); }
    void MouseUp(int16_t& b, int16_t& s, float&, float&) override { Add("MouseUp " + N(b) + "," + N(s)); }
    void SelChange() override { Add("SelChange"); }
    void RowColChange() override { Add("RowColChange"); }
    void BeforeMouseDown(int16_t b, int16_t, float, float, bool&) override { Add("BeforeMouseDown " + N(b)); }
    // The first two arguments are ignored; only the row and column being moved to are logged and
    // handed to the hook.
    void BeforeRowColChange(int32_t, int32_t, int32_t r, int32_t c, bool& cancel) override {
        Add("BeforeRowColChange " + N(r) + "," + N(c));
        if (OnBeforeRowColChange) OnBeforeRowColChange(r, c, cancel);
    }
    void AfterRowColChange(int32_t, int32_t, int32_t r, int32_t c) override {
        Add("AfterRowColChange " + N(r) + "," + N(c));
    }
    // The order is logged before the hook runs, so a change made by OnBeforeSort shows up only in
    // the AfterSort text.
    void BeforeSort(int32_t col, int16_t& order) override {
        Add("BeforeSort " + N(col) + "," + N(order));
        if (OnBeforeSort) OnBeforeSort(order);
    }
    void AfterSort(int32_t col, int16_t& order) override { Add("AfterSort " + N(col) + "," + N(order)); }
    void BeforeEdit(int32_t r, int32_t c, bool& cancel) override {
        Add("BeforeEdit " + N(r) + "," + N(c));
        if (OnBeforeEdit) OnBeforeEdit(r, c, cancel);
    }
    void StartEdit(int32_t r, int32_t c, bool&) override { Add("StartEdit " + N(r) + "," + N(c)); }
    void ValidateEdit(int32_t r, int32_t c, bool& cancel) override {
        Add("ValidateEdit " + N(r) + "," + N(c));
        if (OnValidateEdit) OnValidateEdit(r, c, cancel);
    }
    void AfterEdit(int32_t r, int32_t c) override { Add("AfterEdit " + N(r) + "," + N(c)); }
    void KeyPressEdit(int32_t, int32_t, int16_t& ascii) override { Add("KeyPressEdit " + N(ascii)); }
    void KeyDownEdit(int32_t, int32_t, int16_t& code, int16_t) override { Add("KeyDownEdit " + N(code)); }
    void KeyUpEdit(int32_t, int32_t, int16_t& code, int16_t) override { Add("KeyUpEdit " + N(code)); }
    void ChangeEdit() override { Add("ChangeEdit"); }
    void CellChanged(int32_t r, int32_t c) override { Add("CellChanged " + N(r) + "," + N(c)); }
    void CellButtonClick(int32_t r, int32_t c) override { Add("CellButtonClick " + N(r) + "," + N(c)); }
    void ComboDropDown(int32_t r, int32_t c) override { Add("ComboDropDown " + N(r) + "," + N(c)); }
    void ComboCloseUp(int32_t r, int32_t c, bool&) override { Add("ComboCloseUp " + N(r) + "," + N(c)); }
    void OLEDragOver(FlexDataObjectPtr&, int32_t&, int16_t, int16_t, float, float, int16_t&) override {
        Add("OLEDragOver");
    }
    void OLEDragDrop(FlexDataObjectPtr&, int32_t&, int16_t, int16_t, float, float) override { Add("OLEDragDrop"); }
    void OLEStartDrag(FlexDataObjectPtr& data, int32_t&) override {
        // With no data object the text is "OLEStartDrag " with a trailing space; otherwise the
        // object's data is converted by CStr and appended.
        Add("OLEStartDrag " + (data ? runtime::CStr(data->GetData()) : std::string()));
    }
    void OLECompleteDrag(int32_t& effect) override { Add("OLECompleteDrag " + N(effect)); }

private:
    // Turns any numeric argument into decimal text; int16_t values are promoted for
    // std::to_string.
    template <class T>
    static std::string N(T value) { return std::to_string(value); }
    void Add(std::string event) { Events.push_back(std::move(event)); }

    FlexGrid& grid_;
};

}  // namespace orvex::flexgrid::testing
