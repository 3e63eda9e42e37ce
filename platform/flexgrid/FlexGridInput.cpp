/*
 * Turns a person's mouse, key, typing and drop input into grid actions and host events. Each
 * handler hit-tests the point into mouseRow_ and mouseCol_, raises the event, then hit-tests again
 * because a handler may have changed the grid, and only then moves the cursor, extends the
 * selection, sorts, toggles an outline node or starts the editor. Compound input is built from
 * simpler input: a click is a mouse down then up, a double click is a click then a double-click
 * press, and a key is KeyDown, KeyPress and KeyUp. mouseDownOnCell_ is set by a left press on a
 * scrollable cell, cleared on release, and gates drag selection. While editWindow_ is nonzero,
 * keys go to the editor instead.
 */
#include "platform/flexgrid/FlexGrid.h"

#include <algorithm>

#include "platform/flexgrid/FlexGridDetail.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Strings.h"

namespace orvex::flexgrid {

using runtime::Variant;

// ---- the person's input -------------------------------------------------------------------------

void FlexGrid::UserMouseMove(float x, float y, int16_t button, int16_t shift) {
    std::tie(mouseRow_, mouseCol_) = HitTest(x, y);
    Raise([&](FlexGridEvents& e) { e.MouseMove(button, shift, x, y); });
    std::tie(mouseRow_, mouseCol_) = HitTest(x, y);  // the handler may have changed the grid
    // A drag extends the selection only while the left button is held after a press that landed on
    // a non-fixed cell; list-box mode selects whole rows on the press instead.
    if ((button & flexLeftButton) && mouseDownOnCell_ && mouseRow_ >= fixedRows_ && mouseCol_ >= fixedCols_ &&
        look_.AllowSelection && look_.SelectionMode != flexSelectionListBox) {
        SetSelection(mouseRow_, mouseCol_, true);
    }
}

void FlexGrid::UserMouseDown(float x, float y, int16_t button, int16_t shift) {
    std::tie(mouseRow_, mouseCol_) = HitTest(x, y);
    // A handler that sets Cancel skips the selection and cursor move below, but MouseDown is still
    // raised.
    bool cancel = false;
    Raise([&](FlexGridEvents& e) { e.BeforeMouseDown(button, shift, x, y, cancel); });
    std::tie(mouseRow_, mouseCol_) = HitTest(x, y);
    mouseDownOnCell_ = false;
    if (!cancel && button == flexLeftButton && mouseRow_ >= fixedRows_ && mouseCol_ >= fixedCols_) {
        mouseDownOnCell_ = true;
        const int32_t row = mouseRow_, col = mouseCol_;
        // In list-box mode a plain press leaves only the pressed row selected; with Ctrl it flips
        // that row and keeps the others.
        if (look_.SelectionMode == flexSelectionListBox) {
            if (!(shift & flexCtrlMask)) {
                for (auto& record : rows_) record.Selected = false;
            }
            RowRecord& record = rows_[static_cast<size_t>(row)];
            record.Selected = (shift & flexCtrlMask) ? !record.Selected : true;
        }
        const bool extend = (shift & flexShiftMask) && look_.AllowSelection;
        if (extend) SetSelection(row, col, true);
        else MoveCursor(row, col, false, true);
        // Focus is taken here only when there is no host_ and the grid is enabled and visible.
        if (!host_ && enabled_ && visible_) hasFocus_ = true;
    }
    Raise([&](FlexGridEvents& e) { e.MouseDown(button, shift, x, y); });
}

void FlexGrid::UserMouseUp(float x, float y, int16_t button, int16_t shift) {
    std::tie(mouseRow_, mouseCol_) = HitTest(x, y);
    mouseDownOnCell_ = false;
    Raise([&](FlexGridEvents& e) { e.MouseUp(button, shift, x, y); });
}

void FlexGrid::UserClick(float x, float y, int16_t button, int16_t shift) {
    UserMouseDown(x, y, button, shift);
    UserMouseUp(x, y, button, shift);
    if (button != flexLeftButton) return;
    Raise([](FlexGridEvents& e) { e.Click(); });
    std::tie(mouseRow_, mouseCol_) = HitTest(x, y);
    const int32_t row = mouseRow_, col = mouseCol_;
    // A left click on a fixed row over a scrollable column sorts by that column when the explorer
    // bar allows sorting. A column last sorted generic ascending goes descending, any other
    // ascending, so repeated clicks alternate ascending, descending, ascending.
    if (row >= 0 && row < fixedRows_ && col >= fixedCols_ && (look_.ExplorerBar & flexExSort)) {
        const bool ascending = cols_[static_cast<size_t>(col)].Sort != flexSortGenericAscending;
        int16_t order = ascending ? flexSortGenericAscending : flexSortGenericDescending;
        Raise([&](FlexGridEvents& e) { e.BeforeSort(col, order); });
        // Setting Order to flexSortNone cancels the sort; col is checked again because the handler
        // may have removed columns.
        if (order == flexSortNone || col >= Cols()) return;
        cols_[static_cast<size_t>(col)].Sort = order;
        SortRange(fixedRows_, Rows() - 1, col, col, order);
        Raise([&](FlexGridEvents& e) { e.AfterSort(col, order); });
    } else if (row >= fixedRows_ && col >= 0 && col == look_.OutlineCol && look_.OutlineBar != flexOutlineBarNone &&
               rows_[static_cast<size_t>(row)].Subtotal &&
               x - static_cast<float>(BorderWidth()) < static_cast<float>(ColPos(col) + OutlineButtonTwips)) {
        // Reached only on a subtotal row when the click lies within OutlineButtonTwips of the
        // outline column's left edge, where the node button sits.
        ToggleNodeAt(row);
    }
}

void FlexGrid::UserDblClick(float x, float y, int16_t shift) {
    UserClick(x, y, flexLeftButton, shift);
    UserDoubleClickPress(x, y, shift);
}

void FlexGrid::UserDoubleClickPress(float x, float y, int16_t shift) {
    std::tie(mouseRow_, mouseCol_) = HitTest(x, y);
    Raise([](FlexGridEvents& e) { e.DblClick(); });
    std::tie(mouseRow_, mouseCol_) = HitTest(x, y);
    // Editing starts only when double-clicking the current cell and the grid edits by both
    // keyboard and mouse.
    if (look_.Editable == flexEDKbdMouse && mouseRow_ >= fixedRows_ && mouseCol_ >= fixedCols_ &&
        mouseRow_ == row_ && mouseCol_ == col_) {
        EditCell();
    }
    int16_t button = flexLeftButton;
    Raise([&](FlexGridEvents& e) { e.MouseUp(button, shift, x, y); });
}

void FlexGrid::UserKeyDown(int16_t keyCode, int16_t shift) {
    if (editWindow_ != 0) {
        EditorKey(keyCode, shift);
        return;
    }
    Raise([&](FlexGridEvents& e) { e.KeyDown(keyCode, shift); });
    // A handler may zero KeyCode to swallow the key; with no current cell there is nothing to
    // move.
    if (keyCode == 0 || row_ < 0 || col_ < 0) return;
    // The first scrollable row and column, or the last one when every one is fixed.
    const int32_t firstRow = std::min(fixedRows_, Rows() - 1), firstCol = std::min(fixedCols_, Cols() - 1);
    // A page is the rows from the top row to the bottom row in view, at least one: top 5 and
    // bottom 25 move 20 rows.
    const int32_t page = std::max(1, BottomRow() - topRow_);
    // With Shift the keys move the selection's far corner instead of the cursor.
    int32_t row = (shift & flexShiftMask) ? rowSel_ : row_;
    int32_t col = (shift & flexShiftMask) ? colSel_ : col_;
    switch (keyCode) {
        case KeyUp: --row; break;
        case KeyDown: ++row; break;
        case KeyLeft: --col; break;
        case KeyRight: ++col; break;
        case KeyPageUp: row -= page; break;
        case KeyPageDown: row += page; break;
        // Home and End move across columns, or down rows with Ctrl.
        case KeyHome: (shift & flexCtrlMask) ? row = firstRow : col = firstCol; break;
        case KeyEnd: (shift & flexCtrlMask) ? row = Rows() - 1 : col = Cols() - 1; break;
        case KeyTab:
            if (look_.TabBehavior != flexTabCells) return;
            col += (shift & flexShiftMask) ? -1 : 1;
            // Shift is cleared so Shift+Tab moves the cursor left instead of extending the
            // selection.
            shift = 0;
            break;
        case KeyF2:
        case KeyReturn:
            if (IsEditable() && row_ >= fixedRows_ && col_ >= fixedCols_) EditCell();
            return;
        default: return;
    }
    row = std::clamp(row, firstRow, Rows() - 1);
    col = std::clamp(col, firstCol, Cols() - 1);
    if ((shift & flexShiftMask) && look_.AllowSelection) {
        SetSelection(row, col, true);
        ScrollIntoView(row, col);
    } else {
        MoveCursor(row, col, false, true);
    }
}

void FlexGrid::UserKeyPress(int16_t keyAscii) {
    if (editWindow_ != 0) {
        EditorChar(keyAscii);
        return;
    }
    Raise([&](FlexGridEvents& e) { e.KeyPress(keyAscii); });
    // Keys below 32 are control keys and start no edit. A printable key opens the editor, and if
    // BeforeEdit or StartEdit did not cancel, selects all its text so the typed character replaces
    // it.
    if (static_cast<uint16_t>(keyAscii) < 32 || !IsEditable() || row_ < fixedRows_ || col_ < fixedCols_) return;
    EditCell();
    if (editWindow_ == 0) return;
    editor_.SelStart = 0;
    editor_.SelLength = static_cast<int32_t>(editor_.Text.size());
    EditorChar(keyAscii);
}

void FlexGrid::UserKeyUp(int16_t keyCode, int16_t shift) {
    if (editWindow_ != 0) {
        // The editor's cell is read before the event, so the handler is told the cell being
        // edited.
        const int32_t row = editor_.Row, col = editor_.Col;
        Raise([&](FlexGridEvents& e) { e.KeyUpEdit(row, col, keyCode, shift); });
        return;
    }
    Raise([&](FlexGridEvents& e) { e.KeyUp(keyCode, shift); });
}

void FlexGrid::UserOLEDrop(FlexDataObjectPtr data, float x, float y, int16_t button, int16_t shift) {
    if (look_.OLEDropMode == flexOLEDropNone) return;
    std::tie(mouseRow_, mouseCol_) = HitTest(x, y);
    int32_t effect = flexOLEDropEffectCopy;
    int16_t state = 0;  // the drag enters the grid
    Raise([&](FlexGridEvents& e) { e.OLEDragOver(data, effect, button, shift, x, y, state); });
    std::tie(mouseRow_, mouseCol_) = HitTest(x, y);
    if (look_.OLEDropMode == flexOLEDropManual) {
        Raise([&](FlexGridEvents& e) { e.OLEDragDrop(data, effect, button, shift, x, y); });
        return;
    }
    // An automatic drop pastes from the hit cell: the text's row separators give the row count, so
    // text with two separators fills three rows, clamped to the last row, across to the last
    // column.
    if (effect == flexOLEDropEffectNone || !data || mouseRow_ < 0 || mouseCol_ < 0) return;
    const std::string text = runtime::CStr(data->GetData(FlexDataObject::vbCFText));
    const int32_t lines = static_cast<int32_t>(std::count(text.begin(), text.end(), clipSeparators_[1])) + 1;
    Select(mouseRow_, mouseCol_, std::min(Rows() - 1, mouseRow_ + lines - 1), Cols() - 1);
    Clip(text);
}

void FlexGrid::UserKey(int16_t keyCode, int16_t shift) {
    UserKeyDown(keyCode, shift);
    int16_t ascii = 0;
    // Letter key codes are uppercase; without Shift KeyPress gets the lowercase character, so 'A'
    // (65) gives 97.
    if (keyCode >= 'A' && keyCode <= 'Z') ascii = (shift & flexShiftMask) ? keyCode : static_cast<int16_t>(keyCode + 32);
    else if ((keyCode >= '0' && keyCode <= '9') || keyCode == ' ' || keyCode == KeyBack) ascii = keyCode;
    if (ascii != 0) UserKeyPress(ascii);
    UserKeyUp(keyCode, shift);
}

void FlexGrid::UserType(std::string_view text) {
    for (char32_t character : runtime::ToCodePoints(text)) {
        int16_t keyCode = 0;
        int16_t shift = 0;
        // A lowercase letter maps to its uppercase key code, an uppercase one also sets Shift;
        // other characters raise only KeyPress, with no key down or up.
        if (character >= 'a' && character <= 'z') keyCode = static_cast<int16_t>(character - 32);
        else if (character >= 'A' && character <= 'Z') keyCode = static_cast<int16_t>(character), shift = flexShiftMask;
        else if ((character >= '0' && character <= '9') || character == ' ') keyCode = static_cast<int16_t>(character);
        if (keyCode != 0) UserKeyDown(keyCode, shift);
        // The code point is cut to 16 bits, so characters past that range reach KeyPress changed.
        UserKeyPress(static_cast<int16_t>(static_cast<uint16_t>(character)));
        if (keyCode != 0) UserKeyUp(keyCode, shift);
    }
}

// A drag of the selection with no drop target: the data object offers the selection's text, and
// the drag completes with no effect.
void FlexGrid::OLEDrag() {
    auto data = std::make_shared<FlexDataObject>();
    data->SetData(Clip(), FlexDataObject::vbCFText);
    int32_t allowed = flexOLEDropEffectCopy | flexOLEDropEffectMove;
    Raise([&](FlexGridEvents& e) { e.OLEStartDrag(data, allowed); });
    // OLEStartDrag may set the allowed effects to none; then the custom object and feedback events
    // are skipped, but completion is still raised.
    if (allowed != flexOLEDropEffectNone) {
        Variant custom;
        Raise([&](FlexGridEvents& e) { e.OLESetCustomDataObject(custom); });
        int32_t effect = flexOLEDropEffectNone;
        bool defaultCursors = true;
        Raise([&](FlexGridEvents& e) { e.OLEGiveFeedback(effect, defaultCursors); });
    }
    int32_t effect = flexOLEDropEffectNone;
    Raise([&](FlexGridEvents& e) { e.OLECompleteDrag(effect); });
}

}  // namespace orvex::flexgrid
