/*
 * Drives a grid control through its editing, selection, clipboard and drag-and-drop API and
 * through simulated mouse and keyboard input, then checks the cell text, the editor state and the
 * ordered event trace. Each test gets a fixture grid of 5 rows by 4 columns with "old" in cell
 * 1,1, where the current cell starts. EventLog records the grid's events as text, and its optional
 * hooks set the events' cancel or key arguments, standing in for a host that refuses or swallows
 * input.
 */
#include <gtest/gtest.h>

#include "platform/flexgrid/FlexGrid.h"
#include "platform/runtime/Error.h"
#include "tests/flexgrid/GridTesting.h"

namespace orvex::flexgrid {
namespace {

using testing::EventLog;

class FlexGridEditing : public ::testing::Test {
protected:
    // grid is declared before log, so it is constructed first and log can attach to it; swapping
    // the two members would hand log an unconstructed grid.
    FlexGridEditing() : log(grid) {
        grid.Rows(5);
        grid.Cols(4);
        grid.TextMatrix(1, 1, "old");
        // Clearing here keeps the events raised by the setup calls out of every test's expected
        // trace.
        log.Clear();
    }
    FlexGrid grid;
    EventLog log;
};

// The editor opens on the current cell with all of "old" selected: start 0, length 3. The whole
// event chain, AfterEdit included, has finished by the time FinishEditing returns.
TEST_F(FlexGridEditing, EditCellThenFinishCommitsAndRaisesAfterEditBeforeReturning) {
    grid.EditCell();
    ASSERT_NE(grid.EditWindow(), 0);
    EXPECT_EQ(grid.EditText(), "old");
    EXPECT_EQ(grid.EditSelStart(), 0);
    EXPECT_EQ(grid.EditSelLength(), 3);
    grid.EditText("new");
    bool cancel = false;
    // cancel is both input and output: false asks for a commit, and it comes back false because
    // nothing refused.
    grid.FinishEditing(cancel);
    EXPECT_FALSE(cancel);
    EXPECT_EQ(grid.EditWindow(), 0);
    EXPECT_EQ(grid.TextMatrix(1, 1), "new");
    EXPECT_EQ(log.Joined(),
              "BeforeEdit 1,1; StartEdit 1,1; ChangeEdit; ValidateEdit 1,1; CellChanged 1,1; AfterEdit 1,1");
}

// A true cancel throws the typed text away. When ValidateEdit refuses, the editor stays open, the
// cell keeps its value, and the refusal comes back through cancel.
TEST_F(FlexGridEditing, CancelDiscardsAndValidateEditCanRefuse) {
    grid.EditCell();
    grid.EditText("discarded");
    bool cancel = true;
    grid.FinishEditing(cancel);
    EXPECT_EQ(grid.TextMatrix(1, 1), "old");
    EXPECT_EQ(grid.EditWindow(), 0);

    log.OnValidateEdit = [](int32_t, int32_t, bool& c) { c = true; };
    grid.EditCell();
    grid.EditText("refused");
    cancel = false;
    grid.FinishEditing(cancel);
    EXPECT_TRUE(cancel);  // reported back
    EXPECT_NE(grid.EditWindow(), 0);
    EXPECT_EQ(grid.TextMatrix(1, 1), "old");
}

// With the editor kept closed, the trace stops after BeforeEdit, and editor properties throw
// runtime::Error instead of being ignored.
TEST_F(FlexGridEditing, BeforeEditCanKeepTheEditorClosed) {
    log.OnBeforeEdit = [](int32_t, int32_t, bool& c) { c = true; };
    grid.EditCell();
    EXPECT_EQ(grid.EditWindow(), 0);
    EXPECT_EQ(log.Joined(), "BeforeEdit 1,1");
    try {
        grid.EditSelStart(1);
        FAIL();
    } catch (const runtime::Error& e) {
        EXPECT_EQ(e.Number(), 30001);
    }
}

// MaxLength and the selection offsets count characters, so the two-byte "ä" counts as one. Trace:
// "äbcde" is cut to "äbcd" with the caret at 4, backspace gives "äbc" at 3, and left moves to 2,
// so a length of 1 selects "c".
TEST_F(FlexGridEditing, TypingEditsCharactersNotBytesAndHonoursMaxLength) {
    grid.Editable(flexEDKbd);
    grid.EditMaxLength(4);
    grid.UserType("äbcde");  // the first character opens the editor and replaces the text
    ASSERT_NE(grid.EditWindow(), 0);
    EXPECT_EQ(grid.EditText(), "äbcd");
    EXPECT_EQ(grid.EditSelStart(), 4);
    grid.UserKey(8);  // backspace
    grid.UserKey(37);  // left
    grid.EditSelLength(1);
    EXPECT_EQ(grid.EditSelText(), "c");
    grid.UserKey(13);  // Enter commits
    EXPECT_EQ(grid.EditWindow(), 0);
    EXPECT_EQ(grid.TextMatrix(1, 1), "äbc");
}

// Clearing after F2 leaves only the keystroke's own events. Shifted 'X' reports code 88 in all
// three key events, and ChangeEdit falls between press and up.
TEST_F(FlexGridEditing, KeysReachTheEditorWithTheirEvents) {
    grid.Editable(flexEDKbd);
    grid.UserKey(113);  // F2 opens the editor
    log.Clear();
    grid.UserKey('X', flexShiftMask);
    EXPECT_EQ(log.Joined(), "KeyDownEdit 88; KeyPressEdit 88; ChangeEdit; KeyUpEdit 88");
    grid.UserKey(27);  // Esc cancels
    EXPECT_EQ(grid.EditWindow(), 0);
    EXPECT_EQ(grid.TextMatrix(1, 1), "old");
}

// Without editing the grid still raises its own key events, shown as key code and shift state and
// then the character code 97. A KeyPress handler that zeroes the character keeps an editable grid
// from opening the editor.
TEST_F(FlexGridEditing, ANotEditableGridIgnoresTypingButRaisesKeys) {
    grid.UserType("a");
    EXPECT_EQ(grid.EditWindow(), 0);
    EXPECT_EQ(log.Joined(), "KeyDown 65,0; KeyPress 97; KeyUp 65,0");
    log.Clear();
    log.OnKeyPress = [](int16_t& ascii) { ascii = 0; };  // a host swallowing the key
    grid.Editable(flexEDKbd);
    grid.UserType("a");
    EXPECT_EQ(grid.EditWindow(), 0);
}

// A double click opens the editor only in flexEDKbdMouse mode. FinishEditing runs on every pass,
// so an editor opened in one pass never carries into the next.
TEST_F(FlexGridEditing, DoubleClickOpensTheEditorOnlyWithMouseEditing) {
    const auto [x, y] = grid.CellCenter(2, 2);
    for (EditableSettings editable : {flexEDNone, flexEDKbd, flexEDKbdMouse}) {
        grid.Editable(editable);
        grid.UserDblClick(x, y);
        EXPECT_EQ(grid.EditWindow() != 0, editable == flexEDKbdMouse) << editable;
        grid.FinishEditing();
    }
}

// A plain left click sets both the current cell and the mouse cell. The trace shows the row/column
// change events between BeforeMouseDown and MouseDown, and Click last.
TEST_F(FlexGridEditing, ClickMovesTheCurrentCellWithEventsInOrder) {
    const auto [x, y] = grid.CellCenter(3, 2);
    grid.UserClick(x, y);
    EXPECT_EQ(grid.Row(), 3);
    EXPECT_EQ(grid.Col(), 2);
    EXPECT_EQ(grid.MouseRow(), 3);
    EXPECT_EQ(grid.MouseCol(), 2);
    EXPECT_EQ(log.Joined(),
              "BeforeMouseDown 1; BeforeRowColChange 3,2; AfterRowColChange 3,2; RowColChange; SelChange; "
              "MouseDown 1,0; MouseUp 1,0; Click");
    log.Clear();
    // Cancelling BeforeRowColChange leaves the current cell at 3,2.
    log.OnBeforeRowColChange = [](int32_t, int32_t, bool& cancel) { cancel = true; };
    const auto [x2, y2] = grid.CellCenter(1, 1);
    grid.UserClick(x2, y2, flexLeftButton);
    EXPECT_EQ(grid.Row(), 3);  // refused by the host
}

// A right click with Ctrl raises only mouse events, with button 2 and shift state 2, and the
// current cell stays at row 1. A point past the last row gives -1 for both MouseRow and MouseCol.
TEST_F(FlexGridEditing, RightClickAndClicksOutsideLeaveTheCurrentCell) {
    const auto [x, y] = grid.CellCenter(3, 3);
    grid.UserClick(x, y, flexRightButton, flexCtrlMask);
    EXPECT_EQ(grid.Row(), 1);
    EXPECT_EQ(log.Joined(), "BeforeMouseDown 2; MouseDown 2,2; MouseUp 2,2");
    grid.UserMouseMove(4000, 3000);  // below the last row
    EXPECT_EQ(grid.MouseRow(), -1);
    EXPECT_EQ(grid.MouseCol(), -1);
}

// Dragging from 1,1 to 3,2 selects that rectangle. A shift-click at 4,3 then stretches it from the
// same anchor, so the current cell stays at row 1.
TEST_F(FlexGridEditing, DraggingAndShiftClickExtendTheSelection) {
    const auto [x1, y1] = grid.CellCenter(1, 1);
    const auto [x2, y2] = grid.CellCenter(3, 2);
    grid.UserMouseDown(x1, y1);
    grid.UserMouseMove(x2, y2, flexLeftButton);
    grid.UserMouseUp(x2, y2);
    int32_t r1, c1, r2, c2;
    grid.GetSelection(r1, c1, r2, c2);
    EXPECT_EQ(std::vector<int32_t>({r1, c1, r2, c2}), std::vector<int32_t>({1, 1, 3, 2}));
    const auto [x3, y3] = grid.CellCenter(4, 3);
    grid.UserClick(x3, y3, flexLeftButton, flexShiftMask);
    grid.GetSelection(r1, c1, r2, c2);
    EXPECT_EQ(std::vector<int32_t>({r1, c1, r2, c2}), std::vector<int32_t>({1, 1, 4, 3}));
    EXPECT_EQ(grid.Row(), 1);  // the current cell stays where the selection started
}

// Trace: Down moves 1,1 to 2,1, Shift+Right extends to 2,2, and Shift+Down to 3,2, giving 2,1 to
// 3,2. End then goes to column 3, the last of columns 0 to 3.
TEST_F(FlexGridEditing, ArrowKeysMoveAndShiftExtendsTheSelection) {
    grid.UserKey(40);  // down
    grid.UserKey(39, flexShiftMask);
    grid.UserKey(40, flexShiftMask);
    int32_t r1, c1, r2, c2;
    grid.GetSelection(r1, c1, r2, c2);
    EXPECT_EQ(std::vector<int32_t>({r1, c1, r2, c2}), std::vector<int32_t>({2, 1, 3, 2}));
    grid.UserKey(38, flexCtrlMask);
    grid.UserKey(36, flexCtrlMask);  // Ctrl+Home: first data row
    EXPECT_EQ(grid.Row(), 1);
    grid.UserKey(35);  // End: last column
    EXPECT_EQ(grid.Col(), 3);
}

// Moving the current row commits the open edit rather than discarding it.
TEST_F(FlexGridEditing, MovingOffTheCellCommitsTheEdit) {
    grid.EditCell();
    grid.EditText("moved");
    grid.Row(2);
    EXPECT_EQ(grid.EditWindow(), 0);
    EXPECT_EQ(grid.TextMatrix(1, 1), "moved");
}

// An omitted row2 or col2 falls back to row 2 or column 1, the first corner. The last case leaves
// rows 2 to 4 selected, so the count is 3. In list-box mode, rows marked one by one come back in
// ascending order although 4 was marked first.
TEST_F(FlexGridEditing, SelectWithOmittedCornersAndListBoxRows) {
    const struct {
        std::optional<int32_t> row2, col2;
        std::vector<int32_t> expected;
    } cases[] = {
        {{}, {}, {2, 1, 2, 1}},
        {4, {}, {2, 1, 4, 1}},
        {{}, 3, {2, 1, 2, 3}},
        {4, 3, {2, 1, 4, 3}},
    };
    for (const auto& c : cases) {
        grid.Select(2, 1, c.row2, c.col2);
        int32_t r1, c1, r2, c2;
        grid.GetSelection(r1, c1, r2, c2);
        EXPECT_EQ(std::vector<int32_t>({r1, c1, r2, c2}), c.expected);
    }
    EXPECT_EQ(grid.SelectedRows(), 3);
    EXPECT_EQ(grid.SelectedRow(1), 3);
    grid.SelectionMode(flexSelectionListBox);
    grid.IsSelected(4, true);
    grid.IsSelected(2, true);
    EXPECT_EQ(grid.SelectedRows(), 2);
    EXPECT_EQ(grid.SelectedRow(0), 2);
    EXPECT_EQ(grid.SelectedRow(1), 4);
}

// By default tab separates columns and carriage return separates rows, so four values fill the 2x2
// selection. After ClipSeparators the first character joins columns and the second joins rows.
TEST_F(FlexGridEditing, ClipCopiesAndFillsTheSelection) {
    grid.Select(1, 1, 2, 2);
    grid.Clip("a\tb\rc\td");
    EXPECT_EQ(grid.TextMatrix(2, 2), "d");
    EXPECT_EQ(grid.Clip(), "a\tb\rc\td");
    grid.ClipSeparators(",;");
    EXPECT_EQ(grid.Clip(), "a,b;c,d");
}

// Cell 1,2 is empty, so the dragged text of the one-row selection is "old" followed by a tab.
TEST_F(FlexGridEditing, DragRaisesItsEventsWithTheSelectionAsText) {
    grid.Select(1, 1, 1, 2);
    log.Clear();
    grid.OLEDrag();
    EXPECT_EQ(log.Joined(), "OLEStartDrag old\t; OLECompleteDrag 0");
}

// "#n;" entries store the key in the cell and show the text. Two Down presses and Enter store "2"
// and display "Two". F4 first reaches the editor as KeyDownEdit.
TEST_F(FlexGridEditing, DropDownListsAndCellButtons) {
    grid.ColComboList(1, "#1;One|#2;Two|#3;Three");
    grid.EditCell();
    log.Clear();
    grid.UserKey(115);  // F4
    grid.UserKey(40);
    grid.UserKey(40);
    grid.UserKey(13);  // closes up and finishes the edit
    EXPECT_EQ(grid.EditWindow(), 0);
    EXPECT_EQ(grid.TextMatrix(1, 1), "2");
    EXPECT_EQ(*grid.Cell(flexcpTextDisplay, 1, 1).Get<std::string>(), "Two");
    EXPECT_EQ(log.Events.front(), "KeyDownEdit 115");
    EXPECT_NE(std::find(log.Events.begin(), log.Events.end(), "ComboDropDown 1,1"), log.Events.end());
    EXPECT_NE(std::find(log.Events.begin(), log.Events.end(), "ComboCloseUp 1,1"), log.Events.end());

    // With the "..." list, F4 raises CellButtonClick instead of opening a list.
    grid.ColComboList(2, "...");
    grid.Col(2);
    grid.EditCell();
    log.Clear();
    grid.UserKey(115);
    EXPECT_EQ(log.Joined(), "KeyDownEdit 115; CellButtonClick 1,2; KeyUpEdit 115");
}

// The payload's separator is a literal tab character. With no drop mode set nothing is raised,
// manual mode only raises the drag events, and automatic mode pastes across from the drop cell
// 2,1.
TEST_F(FlexGridEditing, DropsFollowTheDropMode) {
    auto data = std::make_shared<FlexDataObject>();
    data->SetData("x	y", FlexDataObject::vbCFText);
    const auto [x, y] = grid.CellCenter(2, 1);
    grid.UserOLEDrop(data, x, y);
    EXPECT_TRUE(log.Events.empty());
    grid.OLEDropMode(flexOLEDropManual);
    grid.UserOLEDrop(data, x, y);
    EXPECT_EQ(log.Joined(), "OLEDragOver; OLEDragDrop");
    grid.OLEDropMode(flexOLEDropAutomatic);
    grid.UserOLEDrop(data, x, y);
    EXPECT_EQ(grid.TextMatrix(2, 1), "x");
    EXPECT_EQ(grid.TextMatrix(2, 2), "y");
}

}  // namespace
}  // namespace orvex::flexgrid
