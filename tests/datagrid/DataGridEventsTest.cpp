/*
 * Checks how a DataGrid relays the events of its FlexGrid to the host objects advised on it, and
 * which events and behaviour it adds of its own. Recorder writes each event as Name(args) text,
 * HostRecorder adds the control's own events and filters the log, and MarkingHost writes marks
 * into every by-reference argument. The fixture fills a 6 x 4 grid, advises a HostRecorder and
 * shows the form. A test queues user actions on the scripted person and only then calls Perform,
 * so assertions follow Perform. Sinks advised inside a test are unadvised before they go out of
 * scope.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "datagrid/DataGrid.h"
#include "platform/flexgrid/GridActions.h"
#include "platform/forms/Interaction.h"
#include "platform/runtime/Conversions.h"
#include "tests/datagrid/GridTestHost.h"

namespace orvex::datagrid {
namespace {

using flexgrid::FlexDataObjectPtr;
using flexgrid::FlexGrid;
using runtime::Variant;
namespace actions = flexgrid::GridActions;

// The fore color that marks a cell in the editor test; a cell carrying it raises neither
// BeforeEdit nor StartEdit there.
constexpr int32_t Protected = 0x800000;

// Each overload renders one argument kind as the log shows it: a bool as True or False, a data
// object as data or nothing, a Variant by its type name or Empty. The non-template overloads win
// exact matches, and integers and floats fall through to the stream template, so int16_t 77 gives
// "77" and 7.5f gives "7.5".
std::string Text(bool value) { return value ? "True" : "False"; }
std::string Text(const FlexDataObjectPtr& data) { return data ? "data" : "nothing"; }
std::string Text(const Variant& value) { return value.IsEmpty() ? "Empty" : value.TypeName(); }
template <class T>
std::string Text(const T& value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

// "Name(arg,arg,...)", the way both recorders write an event down.
template <class... Args>
std::string Call(const char* name, const Args&... args) {
    // The comma fold appends each argument's Text with a comma before all but the first, so
    // Call("KeyUp", 93, 0) gives "KeyUp(93,0)" and a call with no arguments gives "Click()".
    std::string text = std::string(name) + "(";
    bool first = true;
    ((text += (first ? "" : ",") + Text(args), first = false), ...);
    return text + ")";
}

// Writes down every event in order. The same recorder serves the grid's own sink interface and the
// control's, whose events carry the same names and arguments.
template <class Base>
class Recorder : public Base {
public:
    // Entries are kept in arrival order. The handlers only read their arguments, so Cancel and the
    // other in-out values are logged as the caller passed them.
    std::vector<std::string> log;

    void Click() override { log.push_back(Call("Click")); }
    void DblClick() override { log.push_back(Call("DblClick")); }
    void KeyDown(int16_t& KeyCode, int16_t& Shift) override { log.push_back(Call("KeyDown", KeyCode, Shift)); }
    void KeyPress(int16_t& KeyAscii) override { log.push_back(Call("KeyPress", KeyAscii)); }
    void KeyUp(int16_t& KeyCode, int16_t& Shift) override { log.push_back(Call("KeyUp", KeyCode, Shift)); }
    void MouseDown(int16_t& Button, int16_t& Shift, float& X, float& Y) override {
        log.push_back(Call("MouseDown", Button, Shift, X, Y));
    }
    void MouseMove(int16_t& Button, int16_t& Shift, float& X, float& Y) override {
        log.push_back(Call("MouseMove", Button, Shift, X, Y));
    }
    void MouseUp(int16_t& Button, int16_t& Shift, float& X, float& Y) override {
        log.push_back(Call("MouseUp", Button, Shift, X, Y));
    }
    void SelChange() override { log.push_back(Call("SelChange")); }
    void RowColChange() override { log.push_back(Call("RowColChange")); }
    void BeforeMouseDown(int16_t Button, int16_t Shift, float X, float Y, bool& Cancel) override {
        log.push_back(Call("BeforeMouseDown", Button, Shift, X, Y, Cancel));
    }
    void BeforeRowColChange(int32_t OldRow, int32_t OldCol, int32_t NewRow, int32_t NewCol, bool& Cancel) override {
        log.push_back(Call("BeforeRowColChange", OldRow, OldCol, NewRow, NewCol, Cancel));
    }
    void AfterRowColChange(int32_t OldRow, int32_t OldCol, int32_t NewRow, int32_t NewCol) override {
        log.push_back(Call("AfterRowColChange", OldRow, OldCol, NewRow, NewCol));
    }
    void BeforeSort(int32_t Col, int16_t& Order) override { log.push_back(Call("BeforeSort", Col, Order)); }
    void AfterSort(int32_t Col, int16_t& Order) override { log.push_back(Call("AfterSort", Col, Order)); }
    void BeforeEdit(int32_t Row, int32_t Col, bool& Cancel) override {
        log.push_back(Call("BeforeEdit", Row, Col, Cancel));
    }
    void StartEdit(int32_t Row, int32_t Col, bool& Cancel) override {
        log.push_back(Call("StartEdit", Row, Col, Cancel));
    }
    void ValidateEdit(int32_t Row, int32_t Col, bool& Cancel) override {
        log.push_back(Call("ValidateEdit", Row, Col, Cancel));
    }
    void AfterEdit(int32_t Row, int32_t Col) override { log.push_back(Call("AfterEdit", Row, Col)); }
    void KeyPressEdit(int32_t Row, int32_t Col, int16_t& KeyAscii) override {
        log.push_back(Call("KeyPressEdit", Row, Col, KeyAscii));
    }
    void KeyDownEdit(int32_t Row, int32_t Col, int16_t& KeyCode, int16_t Shift) override {
        log.push_back(Call("KeyDownEdit", Row, Col, KeyCode, Shift));
    }
    void KeyUpEdit(int32_t Row, int32_t Col, int16_t& KeyCode, int16_t Shift) override {
        log.push_back(Call("KeyUpEdit", Row, Col, KeyCode, Shift));
    }
    void ChangeEdit() override { log.push_back(Call("ChangeEdit")); }
    void CellButtonClick(int32_t Row, int32_t Col) override { log.push_back(Call("CellButtonClick", Row, Col)); }
    void OLEStartDrag(FlexDataObjectPtr& Data, int32_t& AllowedEffects) override {
        log.push_back(Call("OLEStartDrag", Data, AllowedEffects));
    }
    void OLEGiveFeedback(int32_t& Effect, bool& DefaultCursors) override {
        log.push_back(Call("OLEGiveFeedback", Effect, DefaultCursors));
    }
    void OLESetData(FlexDataObjectPtr& Data, int16_t& DataFormat) override {
        log.push_back(Call("OLESetData", Data, DataFormat));
    }
    void OLECompleteDrag(int32_t& Effect) override { log.push_back(Call("OLECompleteDrag", Effect)); }
    void OLEDragOver(FlexDataObjectPtr& Data, int32_t& Effect, int16_t Button, int16_t Shift, float X, float Y,
                     int16_t& State) override {
        log.push_back(Call("OLEDragOver", Data, Effect, Button, Shift, X, Y, State));
    }
    void OLEDragDrop(FlexDataObjectPtr& Data, int32_t& Effect, int16_t Button, int16_t Shift, float X,
                     float Y) override {
        log.push_back(Call("OLEDragDrop", Data, Effect, Button, Shift, X, Y));
    }
    void OLESetCustomDataObject(Variant& CustomDataObject) override {
        log.push_back(Call("OLESetCustomDataObject", CustomDataObject));
    }
    void CellChanged(int32_t Row, int32_t Col) override { log.push_back(Call("CellChanged", Row, Col)); }
    void ComboDropDown(int32_t Row, int32_t Col) override { log.push_back(Call("ComboDropDown", Row, Col)); }
    void ComboCloseUp(int32_t Row, int32_t Col, bool& FinishEdit) override {
        log.push_back(Call("ComboCloseUp", Row, Col, FinishEdit));
    }
};

// A host: besides the grid's events it hears the control's own.
class HostRecorder : public Recorder<__DataGrid> {
public:
    // Events of the control alone, recorded the same way as the grid's.
    void HyperLinkClick(int16_t KeyboardShift, int32_t Row, int32_t Col) override {
        log.push_back(Call("HyperLinkClick", KeyboardShift, Row, Col));
    }
    void PopupMenuRequested(int32_t Row, bool InvokedByMouseClick) override {
        log.push_back(Call("PopupMenuRequested", Row, InvokedByMouseClick));
    }
    void RowAdded(int32_t Row) override { log.push_back(Call("RowAdded", Row)); }

    // The names of the events heard, in order, without their arguments.
    std::vector<std::string> Names() const {
        // Cuts each entry at its first '(' to keep the bare name.
        std::vector<std::string> names;
        for (const std::string& entry : log) names.push_back(entry.substr(0, entry.find('(')));
        return names;
    }
    // The entries of the named events only.
    std::vector<std::string> Only(const std::vector<std::string>& names) const {
        // Keeps the full entries of the listed names, arguments included, in their original order.
        // Names must match exactly, so asking for KeyUp does not pull in KeyUpEdit.
        std::vector<std::string> entries;
        for (const std::string& entry : log) {
            if (std::find(names.begin(), names.end(), entry.substr(0, entry.find('('))) != names.end()) {
                entries.push_back(entry);
            }
        }
        return entries;
    }
};

class DataGridEventsTest : public ::testing::Test {
protected:
    DataGridEventsTest() {
        // Rows 1 to 5 of columns 1 to 3 hold r1 to r5 by row, so a sort by any column reorders
        // whole rows in a way the tests can read; row 0 and column 0 stay empty.
        grid.Rows(6);
        grid.Cols(4);
        for (int32_t row = 1; row < 6; ++row) {
            for (int32_t col = 1; col < 4; ++col) grid.TextMatrix(row, col, "r" + std::to_string(row));
        }
        // The listener hears each test unless the test unadvises it.
        control->Advise(&listener);
        host.form->Show();
    }
    // The destructor body runs before the members are destroyed, so the listener is still alive
    // when the control lets go of it.
    ~DataGridEventsTest() override {
        control->Unadvise(&listener);
        host.form->Unload();
    }
    // Runs what the person was given to do.
    void Perform() {
        // DoEvents works off the actions queued on the person; the assertion fails the test if any
        // were left unrun.
        host.application.DoEvents();
        ASSERT_EQ(host.person->PendingActions(), 0u);
    }
    // Cell centers in the grid's coordinates, the points that mouse actions aim at.
    std::pair<float, float> Center(int32_t row, int32_t col) const { return grid.CellCenter(row, col); }

    // Order matters: the control is placed on host, grid and person are read from them, and
    // listener is built last.
    testing::GridTestHost host;
    std::shared_ptr<DataGrid> control = host.PlaceDataGrid();
    FlexGrid& grid = *control->Grid();
    forms::ScriptedDriver& person = *host.person;
    HostRecorder listener;
};

TEST_F(DataGridEventsTest, EveryGridEventReachesTheHostInOrderWithItsArguments) {
    // Advised on the grid directly, so its log is the reference that the control's forwarded log
    // must equal.
    Recorder<flexgrid::FlexGridEvents> gridLog;
    grid.Advise(&gridLog);
    // Editing, header sorting, manual OLE drops and combo lists are switched on so the actions
    // below can raise the edit, sort, drag and combo events.
    grid.Editable(flexEDKbdMouse);
    grid.ExplorerBar(flexExSort);
    grid.OLEDropMode(flexOLEDropManual);
    // Column 2 gets a drop-down list, and column 3 is set up for the cell button that key 115
    // reaches later.
    grid.ColComboList(2, "a|b");
    grid.ColComboList(3, "...");

    // Clicks and double-clicks (2,1), types x and presses 13, edits (3,2) through its list and
    // (4,3) through its button, then leaves with 27.
    actions::ClickCell(person, "frmHost", control->Grid(), 2, 1);
    actions::DblClickCell(person, "frmHost", control->Grid(), 2, 1);
    actions::Type(person, "frmHost", control->Grid(), "x");
    actions::Key(person, "frmHost", control->Grid(), 13);
    actions::DblClickCell(person, "frmHost", control->Grid(), 3, 2);
    actions::Key(person, "frmHost", control->Grid(), 115);  // F4 drops the list down
    actions::Key(person, "frmHost", control->Grid(), 40);
    actions::Key(person, "frmHost", control->Grid(), 13);   // closes it and takes the item
    actions::DblClickCell(person, "frmHost", control->Grid(), 4, 3);
    actions::Key(person, "frmHost", control->Grid(), 115);  // the cell button
    actions::Key(person, "frmHost", control->Grid(), 27);
    actions::ClickCell(person, "frmHost", control->Grid(), 0, 1);  // sorts by the column
    // Done as a queued step, so editing is turned off only after the steps before it have run and
    // just before key 65 arrives.
    person.Do("lock", "frmHost", [&](forms::Application&, forms::Form*) { grid.Editable(flexEDNone); });
    actions::Key(person, "frmHost", control->Grid(), 65);
    // The drag and the drop on the center of cell (1,1) are queued too, keeping their events in
    // order behind the key events.
    person.Do("drag", "frmHost", [&](forms::Application&, forms::Form*) { control->OLEDrag(); });
    person.Do("drop", "frmHost", [&](forms::Application&, forms::Form*) {
        const auto [x, y] = Center(1, 1);
        grid.UserOLEDrop(std::make_shared<flexgrid::FlexDataObject>(), x, y);
    });
    Perform();
    grid.Unadvise(&gridLog);

    // Equal logs mean the host got every grid event in the same number and order with the same
    // arguments. The loop then checks that each listed event came up at least once, so the
    // comparison cannot pass on an empty log.
    EXPECT_EQ(listener.log, gridLog.log);
    const std::vector<std::string> heard = listener.Names();
    for (const char* name :
         {"Click", "DblClick", "KeyDown", "KeyPress", "KeyUp", "MouseDown", "MouseMove", "MouseUp", "SelChange",
          "RowColChange", "BeforeMouseDown", "BeforeRowColChange", "AfterRowColChange", "BeforeSort", "AfterSort",
          "BeforeEdit", "StartEdit", "ValidateEdit", "AfterEdit", "KeyPressEdit", "KeyDownEdit", "KeyUpEdit",
          "ChangeEdit", "CellButtonClick", "OLEStartDrag", "OLEGiveFeedback", "OLECompleteDrag", "OLEDragOver",
          "OLEDragDrop", "OLESetCustomDataObject", "CellChanged", "ComboDropDown", "ComboCloseUp"}) {
        EXPECT_NE(std::find(heard.begin(), heard.end(), name), heard.end()) << name;
    }
}

// A host that writes a mark into every argument it takes by reference.
class MarkingHost : public __DataGrid {
public:
    // Each reference argument gets a mark unlike any value the test passes in: 77 for numbers, 7.5
    // for coordinates, true for flags, Marked() for data and "set" for the Variant.
    void KeyDown(int16_t& KeyCode, int16_t& Shift) override { KeyCode = Shift = 77; }
    void KeyPress(int16_t& KeyAscii) override { KeyAscii = 77; }
    void KeyUp(int16_t& KeyCode, int16_t& Shift) override { KeyCode = Shift = 77; }
    void MouseDown(int16_t& Button, int16_t& Shift, float& X, float& Y) override { Mark(Button, Shift, X, Y); }
    void MouseMove(int16_t& Button, int16_t& Shift, float& X, float& Y) override { Mark(Button, Shift, X, Y); }
    void MouseUp(int16_t& Button, int16_t& Shift, float& X, float& Y) override { Mark(Button, Shift, X, Y); }
    void BeforeMouseDown(int16_t, int16_t, float, float, bool& Cancel) override { Cancel = true; }
    void BeforeRowColChange(int32_t, int32_t, int32_t, int32_t, bool& Cancel) override { Cancel = true; }
    void BeforeSort(int32_t, int16_t& Order) override { Order = 77; }
    void AfterSort(int32_t, int16_t& Order) override { Order = 77; }
    void BeforeEdit(int32_t, int32_t, bool& Cancel) override { Cancel = true; }
    void StartEdit(int32_t, int32_t, bool& Cancel) override { Cancel = true; }
    void ValidateEdit(int32_t, int32_t, bool& Cancel) override { Cancel = true; }
    void KeyPressEdit(int32_t, int32_t, int16_t& KeyAscii) override { KeyAscii = 77; }
    void KeyDownEdit(int32_t, int32_t, int16_t& KeyCode, int16_t) override { KeyCode = 77; }
    void KeyUpEdit(int32_t, int32_t, int16_t& KeyCode, int16_t) override { KeyCode = 77; }
    void OLEStartDrag(FlexDataObjectPtr& Data, int32_t& AllowedEffects) override { Mark(Data, AllowedEffects); }
    void OLEGiveFeedback(int32_t& Effect, bool& DefaultCursors) override { Effect = 77, DefaultCursors = true; }
    void OLESetData(FlexDataObjectPtr& Data, int16_t& DataFormat) override { Data = Marked(), DataFormat = 77; }
    void OLECompleteDrag(int32_t& Effect) override { Effect = 77; }
    void OLEDragOver(FlexDataObjectPtr& Data, int32_t& Effect, int16_t, int16_t, float, float,
                     int16_t& State) override {
        Mark(Data, Effect), State = 77;
    }
    void OLEDragDrop(FlexDataObjectPtr& Data, int32_t& Effect, int16_t, int16_t, float, float) override {
        Mark(Data, Effect);
    }
    void OLESetCustomDataObject(Variant& CustomDataObject) override { CustomDataObject = Variant("set"); }
    void ComboCloseUp(int32_t, int32_t, bool& FinishEdit) override { FinishEdit = true; }

    // One object shared for the whole run, so a returned pointer can be checked against it by
    // identity.
    static FlexDataObjectPtr Marked() {
        static const FlexDataObjectPtr marked = std::make_shared<flexgrid::FlexDataObject>();
        return marked;
    }

private:
    static void Mark(int16_t& Button, int16_t& Shift, float& X, float& Y) { Button = Shift = 77, X = Y = 7.5f; }
    static void Mark(FlexDataObjectPtr& Data, int32_t& Effect) { Data = Marked(), Effect = 77; }
};

TEST_F(DataGridEventsTest, WhatTheHostWritesIntoAnArgumentGoesBackToTheGrid) {
    MarkingHost marking;
    // Only the marking host listens in this test.
    control->Unadvise(&listener);
    control->Advise(&marking);
    // Taken off the grid, so only the direct calls in the cases below reach this handler set.
    DataGridEvents handlers(*control);  // a second set of the control's handlers, called here as the grid would
    grid.Unadvise(&handlers);

    struct Case {
        const char* name;
        std::function<std::string(DataGridEvents&)> raise;  // raises the event, gives back what came back
        std::string expected;
    };
    // These helpers turn what came back into text; dataArgs writes data only when the pointer is
    // Marked() itself.
    const auto shortArgs = [](int16_t a, int16_t b) { return Text(a) + " " + Text(b); };
    const auto mouseArgs = [](int16_t a, int16_t b, float x, float y) {
        return Text(a) + " " + Text(b) + " " + Text(x) + " " + Text(y);
    };
    const auto dataArgs = [](const FlexDataObjectPtr& data, int32_t effect) {
        return std::string(data == MarkingHost::Marked() ? "data" : "other") + " " + Text(effect);
    };
    // Each case starts from values other than the mark, so an expected string such as "77 77" for
    // KeyDown called with 1 and 0 shows that the host's writes came back through the control's
    // handler.
    const Case cases[] = {
        {"KeyDown", [&](DataGridEvents& h) { int16_t k = 1, s = 0; h.KeyDown(k, s); return shortArgs(k, s); }, "77 77"},
        {"KeyPress", [&](DataGridEvents& h) { int16_t k = 65; h.KeyPress(k); return Text(k); }, "77"},
        {"KeyUp", [&](DataGridEvents& h) { int16_t k = 65, s = 0; h.KeyUp(k, s); return shortArgs(k, s); }, "77 77"},
        {"MouseDown", [&](DataGridEvents& h) { int16_t b = 4, s = 0; float x = 1, y = 1; h.MouseDown(b, s, x, y);
                                               return mouseArgs(b, s, x, y); }, "77 77 7.5 7.5"},
        {"MouseMove", [&](DataGridEvents& h) { int16_t b = 0, s = 0; float x = 1, y = 1; h.MouseMove(b, s, x, y);
                                               return mouseArgs(b, s, x, y); }, "77 77 7.5 7.5"},
        {"MouseUp", [&](DataGridEvents& h) { int16_t b = 1, s = 0; float x = 1, y = 1; h.MouseUp(b, s, x, y);
                                             return mouseArgs(b, s, x, y); }, "77 77 7.5 7.5"},
        {"BeforeMouseDown", [&](DataGridEvents& h) { bool c = false; h.BeforeMouseDown(1, 0, 1, 1, c); return Text(c); }, "True"},
        {"BeforeRowColChange", [&](DataGridEvents& h) { bool c = false; h.BeforeRowColChange(1, 1, 2, 2, c); return Text(c); }, "True"},
        {"BeforeSort", [&](DataGridEvents& h) { int16_t o = 1; h.BeforeSort(1, o); return Text(o); }, "77"},
        {"AfterSort", [&](DataGridEvents& h) { int16_t o = 1; h.AfterSort(1, o); return Text(o); }, "77"},
        {"BeforeEdit", [&](DataGridEvents& h) { bool c = false; h.BeforeEdit(1, 1, c); return Text(c); }, "True"},
        {"StartEdit", [&](DataGridEvents& h) { bool c = false; h.StartEdit(1, 1, c); return Text(c); }, "True"},
        {"ValidateEdit", [&](DataGridEvents& h) { bool c = false; h.ValidateEdit(1, 1, c); return Text(c); }, "True"},
        {"KeyPressEdit", [&](DataGridEvents& h) { int16_t k = 65; h.KeyPressEdit(1, 1, k); return Text(k); }, "77"},
        {"KeyDownEdit", [&](DataGridEvents& h) { int16_t k = 65; h.KeyDownEdit(1, 1, k, 0); return Text(k); }, "77"},
        {"KeyUpEdit", [&](DataGridEvents& h) { int16_t k = 65; h.KeyUpEdit(1, 1, k, 0); return Text(k); }, "77"},
        {"OLEStartDrag", [&](DataGridEvents& h) { FlexDataObjectPtr d; int32_t e = 3; h.OLEStartDrag(d, e);
                                                  return dataArgs(d, e); }, "data 77"},
        {"OLEGiveFeedback", [&](DataGridEvents& h) { int32_t e = 0; bool c = false; h.OLEGiveFeedback(e, c);
                                                     return Text(e) + " " + Text(c); }, "77 True"},
        {"OLESetData", [&](DataGridEvents& h) { FlexDataObjectPtr d; int16_t f = 1; h.OLESetData(d, f);
                                                return dataArgs(d, f); }, "data 77"},
        {"OLECompleteDrag", [&](DataGridEvents& h) { int32_t e = 0; h.OLECompleteDrag(e); return Text(e); }, "77"},
        {"OLEDragOver", [&](DataGridEvents& h) { FlexDataObjectPtr d; int32_t e = 1; int16_t s = 0;
                                                 h.OLEDragOver(d, e, 1, 0, 1, 1, s); return dataArgs(d, e) + " " + Text(s); },
         "data 77 77"},
        {"OLEDragDrop", [&](DataGridEvents& h) { FlexDataObjectPtr d; int32_t e = 1; h.OLEDragDrop(d, e, 1, 0, 1, 1);
                                                 return dataArgs(d, e); }, "data 77"},
        {"OLESetCustomDataObject", [&](DataGridEvents& h) { Variant v; h.OLESetCustomDataObject(v); return runtime::CStr(v); }, "set"},
        {"ComboCloseUp", [&](DataGridEvents& h) { bool f = false; h.ComboCloseUp(1, 1, f); return Text(f); }, "True"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.raise(handlers), c.expected) << c.name;
    // Unadvised before marking goes out of scope at the end of the test.
    control->Unadvise(&marking);
}


TEST_F(DataGridEventsTest, TheEditorOpensOnlyOnEditableCellsAndTheHostMayStillRefuse) {
    // Records BeforeEdit first and writes the answer afterwards, so the logged Cancel is always
    // the incoming value.
    struct RefusingHost : HostRecorder {
        bool refuse = false;
        void BeforeEdit(int32_t Row, int32_t Col, bool& Cancel) override {
            HostRecorder::BeforeEdit(Row, Col, Cancel);
            Cancel = refuse;
        }
    };
    struct Case {
        const char* name;
        bool isProtected;
        bool refuse;
        std::vector<std::string> heard;
        bool editorOpen;
    };
    // On a protected cell the host hears nothing and no editor opens. On a plain cell BeforeEdit
    // is followed by StartEdit and an open editor. When refused, BeforeEdit is heard but StartEdit
    // and the editor never come.
    const Case cases[] = {
        {"protected cell", true, false, {}, false},
        {"unprotected cell", false, false, {"BeforeEdit(2,1,False)"}, true},
        {"refused by the host", false, true, {"BeforeEdit(2,1,False)"}, false},
    };
    grid.Editable(flexEDKbdMouse);
    for (const Case& c : cases) {
        RefusingHost refusing;
        refusing.refuse = c.refuse;
        control->Advise(&refusing);
        // Set on every round, so the protection from the first case does not carry into the later
        // ones.
        grid.SetCell(flexcpForeColor, 2, 1, Variant(c.isProtected ? Protected : 0));
        actions::DblClickCell(person, "frmHost", control->Grid(), 2, 1);
        Perform();
        std::vector<std::string> expected = c.heard;
        if (c.editorOpen) expected.push_back("StartEdit(2,1,False)");
        EXPECT_EQ(refusing.Only({"BeforeEdit", "StartEdit"}), expected) << c.name;
        EXPECT_EQ(grid.EditWindow() != 0, c.editorOpen) << c.name;
        // Closes any editor still open so that the next case starts without one.
        bool cancel = true;
        grid.FinishEditing(cancel);
        control->Unadvise(&refusing);
    }
}

TEST_F(DataGridEventsTest, DateEditsAreCompletedBeforeTheHostSeesThem) {
    struct ValidatingHost : HostRecorder {
        FlexGrid* grid = nullptr;
        std::string seen;
        // Takes the editor text as it stands when ValidateEdit is raised.
        void ValidateEdit(int32_t, int32_t, bool&) override { seen = grid->EditText(); }
    };
    struct Case {
        const char* typed;
        std::string seen;
    };
    // An empty entry comes back as all zeros, a date missing its year gets the clock's year, and a
    // full date stays as typed.
    const Case cases[] = {
        {"", "00/00/0000"},
        {"12/31/    ", "12/31/2024"},  // the year of the clock's day
        {"03/15/2023", "03/15/2023"},
    };
    grid.Editable(flexEDKbdMouse);
    // Column 1 holds dates, so the edit of cell (2,1) below goes through date completion.
    grid.ColDataType(1, flexDTDate);
    for (const Case& c : cases) {
        ValidatingHost validating;
        validating.grid = &grid;
        control->Advise(&validating);
        actions::DblClickCell(person, "frmHost", control->Grid(), 2, 1);
        // Queued, so the text is written after the double-click has opened the editor and before
        // Enter is pressed.
        person.Do("type the date", "frmHost", [&](forms::Application&, forms::Form*) { grid.EditText(c.typed); });
        actions::Key(person, "frmHost", control->Grid(), 13);
        Perform();
        // The completed text is both what the host saw and what the cell keeps, and AfterEdit
        // comes exactly once.
        EXPECT_EQ(validating.seen, c.seen) << c.typed;
        EXPECT_EQ(grid.TextMatrix(2, 1), c.seen) << c.typed;
        EXPECT_EQ(validating.Only({"AfterEdit"}), std::vector<std::string>{"AfterEdit(2,1)"}) << c.typed;
        control->Unadvise(&validating);
    }
}

TEST_F(DataGridEventsTest, OnlyAControlWithLinksShowsTheLinkPointerOverThem) {
    control->SetCellHyperlink(2, 1);
    // Off the link the grid ends at the default pointer rather than this cross; over the linked
    // cell it shows the hand.
    grid.MousePointer(flexgrid::flexCross);  // a pointer the host set on the grid itself
    const auto moveTo = [&](int32_t row, int32_t col) {
        const auto [x, y] = Center(row, col);
        actions::MoveMouse(person, "frmHost", control->Grid(), x, y);
        Perform();
        return grid.MousePointer();
    };
    EXPECT_EQ(moveTo(3, 1), flexgrid::flexDefault);
    EXPECT_EQ(moveTo(2, 1), flexgrid::flexHand);
    EXPECT_EQ(moveTo(2, 2), flexgrid::flexDefault);
    // Moving the mouse raises only MouseMove at the host, once for each move.
    EXPECT_EQ(listener.Names(), std::vector<std::string>(3, "MouseMove"));

    // An underlined cell on a control that never set a link shows no link pointer.
    auto plain = host.PlaceDataGrid("DataGrid2");
    plain->Grid()->Rows(4);
    plain->Grid()->Cols(3);
    plain->Grid()->SetCell(flexcpFontUnderline, 2, 1, Variant(true));
    const auto [x, y] = plain->Grid()->CellCenter(2, 1);
    HostRecorder plainHost;
    plain->Advise(&plainHost);
    // Raised directly on the grid instead of through the person, so no Perform is needed.
    plain->Grid()->UserMouseMove(x, y);
    plain->Grid()->UserClick(x, y);
    EXPECT_EQ(plain->Grid()->MousePointer(), flexgrid::flexDefault);
    EXPECT_TRUE(plainHost.Only({"HyperLinkClick"}).empty());
    plain->Unadvise(&plainHost);
}

TEST_F(DataGridEventsTest, ClicksRaiseLinkClicksAndMenuRequestsBeforeMouseDown) {
    control->SetCellHyperlink(2, 1);
    // A y 30 units above the grid's bottom edge, below the last of the six rows.
    const float belowRows = static_cast<float>(grid.Height() - 30);
    struct Case {
        const char* name;
        int32_t row, col;  // -1: below the last row
        int16_t button, shift;
        std::vector<std::string> heard;
    };
    // A left click on a link raises HyperLinkClick with the shift state first, e.g. 2 with Ctrl. A
    // right click raises PopupMenuRequested with the row, or -1 below the rows, unless Ctrl or
    // Shift is held. Either event comes before MouseDown.
    const Case cases[] = {
        {"left on a link", 2, 1, 1, 0, {"HyperLinkClick(0,2,1)", "MouseDown"}},
        {"left on a link with Ctrl", 2, 1, 1, 2, {"HyperLinkClick(2,2,1)", "MouseDown"}},
        {"left on a plain cell", 3, 1, 1, 0, {"MouseDown"}},
        {"right", 3, 2, 2, 0, {"PopupMenuRequested(3,True)", "MouseDown"}},
        {"right below the rows", -1, 1, 2, 0, {"PopupMenuRequested(-1,True)", "MouseDown"}},
        {"right with Ctrl", 3, 2, 2, 2, {"MouseDown"}},
        {"right on a link with Shift", 2, 1, 2, 1, {"MouseDown"}},
    };
    for (const Case& c : cases) {
        listener.log.clear();
        // Cases below the rows take x from row 1 of their column and y from belowRows.
        const auto [x, y] = Center(c.row < 0 ? 1 : c.row, c.col);
        actions::ClickAt(person, "frmHost", control->Grid(), x, c.row < 0 ? belowRows : y, c.button, c.shift);
        Perform();
        std::vector<std::string> heard;
        for (std::string entry : listener.Only({"HyperLinkClick", "PopupMenuRequested", "MouseDown"})) {
            // MouseDown is cut to its bare name; its coordinates are not part of what is checked.
            heard.push_back(entry.starts_with("MouseDown") ? "MouseDown" : entry);
        }
        EXPECT_EQ(heard, c.heard) << c.name;
    }
}

TEST_F(DataGridEventsTest, TheContextMenuKeyAndShiftF10RequestAMenuAtTheCurrentRow) {
    // Row 4 is the current row that the menu requests report.
    grid.Row(4);
    struct Case {
        int16_t key, shift;
        std::vector<std::string> heard;
    };
    // Key 93 requests the menu with shift 0 or 2; key 121 does so only with shift 1, not with 3 or
    // 0. The request comes before KeyUp and reports False for a mouse click.
    const Case cases[] = {
        {93, 0, {"PopupMenuRequested(4,False)", "KeyUp(93,0)"}},
        {121, 1, {"PopupMenuRequested(4,False)", "KeyUp(121,1)"}},
        {121, 3, {"KeyUp(121,3)"}},
        {121, 0, {"KeyUp(121,0)"}},
        {93, 2, {"PopupMenuRequested(4,False)", "KeyUp(93,2)"}},
    };
    for (const Case& c : cases) {
        listener.log.clear();
        actions::Key(person, "frmHost", control->Grid(), c.key, c.shift);
        Perform();
        EXPECT_EQ(listener.Only({"PopupMenuRequested", "KeyUp"}), c.heard) << c.key << "," << c.shift;
    }
}

TEST_F(DataGridEventsTest, TheHostsAnswersChangeWhatTheGridDoes) {
    struct AnsweringHost : __DataGrid {
        // Refuses every move of the current cell, sorts descending whatever was asked, and turns a
        // typed x into y.
        void BeforeRowColChange(int32_t, int32_t, int32_t, int32_t, bool& Cancel) override { Cancel = true; }
        void BeforeSort(int32_t, int16_t& Order) override { Order = flexSortGenericDescending; }
        void KeyPress(int16_t& KeyAscii) override {
            if (KeyAscii == 'x') KeyAscii = 'y';
        }
    } answering;
    grid.Editable(flexEDKbdMouse);
    grid.ExplorerBar(flexExSort);
    // The current cell starts at (1,1), and the refused click on (3,2) keeps it there, so the x
    // typed later lands in (1,1).
    grid.Select(1, 1);
    control->Advise(&answering);

    actions::ClickCell(person, "frmHost", control->Grid(), 3, 2);  // the move is refused
    actions::ClickCell(person, "frmHost", control->Grid(), 0, 1);  // sorted the way the host says
    actions::Type(person, "frmHost", control->Grid(), "x");         // the host turns x into y
    actions::Key(person, "frmHost", control->Grid(), 13);
    Perform();
    control->Unadvise(&answering);

    // Sorting column 1 descending orders the rows r5, r4, r3, r2, r1, and whole rows move, so row
    // 2 also reads r4 in column 2.
    EXPECT_EQ(grid.Row(), 1);
    EXPECT_EQ(grid.TextMatrix(2, 2), "r4");
    EXPECT_EQ(grid.TextMatrix(1, 1), "y");
}

TEST_F(DataGridEventsTest, DisplayPopupMenuOnlyPointsToTheEvent) {
    // form holds a FlexDataObject and menu stays empty; both calls below get the same answer.
    runtime::ObjectPtr form = std::make_shared<flexgrid::FlexDataObject>(), menu;
    control->DisplayPopupMenu(form, menu, true);
    control->DisplayPopupMenu(menu, menu, false);
    const std::string text = "DisplayPopupMenu not in service: watch for PopupMenuRequested event & handle locally.";
    // Each call shows the same message once, with only an OK button, and the host hears no event.
    EXPECT_EQ(person.MessageBoxes(), std::vector<std::string>(2, text));
    EXPECT_EQ(person.Shown().front().Style, forms::vbOKOnly);
    EXPECT_TRUE(listener.log.empty());
}

}  // namespace
}  // namespace orvex::datagrid
