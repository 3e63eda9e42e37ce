/*
 * Implements the in-cell editor. EditCell opens the editor on the current cell, unless a
 * BeforeEdit or StartEdit handler cancels. It loads the cell text as UTF-32 code points with all
 * of it selected, and a nonzero editWindow_ marks the editor as open. Keys go through EditorKey,
 * which first offers them to the combo list, and characters go through EditorChar. FinishEditing
 * raises ValidateEdit, then writes the text back with SetText and raises AfterEdit. Handlers run
 * in the middle of these methods may close the editor, so the code tests editWindow_ again after
 * each Raise.
 */
#include "platform/flexgrid/FlexGrid.h"

#include <algorithm>

#include "platform/flexgrid/ComboList.h"
#include "platform/flexgrid/FlexGridDetail.h"
#include "platform/runtime/Strings.h"

namespace orvex::flexgrid {

// ---- the cell editor ----------------------------------------------------------------------------

void FlexGrid::EditCell() {
    // An editor that is already open is left as it is, and no events are raised.
    if (editWindow_ != 0) return;
    if (row_ < 0 || col_ < 0) RaiseFlexError(flexerr::InvalidIndex);
    // The cell is copied before any events are raised, because handlers may move the cursor.
    const int32_t row = row_, col = col_;
    bool cancel = false;
    Raise([&](FlexGridEvents& e) { e.BeforeEdit(row, col, cancel); });
    if (cancel) return;
    Raise([&](FlexGridEvents& e) { e.StartEdit(row, col, cancel); });
    if (cancel) return;
    editor_.Row = row;
    editor_.Col = col;
    editor_.Text = runtime::ToCodePoints(TextMatrix(row, col));
    editor_.SelStart = 0;
    // The whole text starts selected, so the first typed character replaces it.
    editor_.SelLength = static_cast<int32_t>(editor_.Text.size());
    // From here on every Edit* accessor sees the editor as open, because editWindow_ is no longer
    // 0.
    editWindow_ = NextHandle();
}

void FlexGrid::CloseEditor() {
    editWindow_ = 0;
    // Resetting to a fresh Editor also clears Dropped, ComboIndex and the selection.
    editor_ = Editor{};
}

std::string FlexGrid::EditText() const {
    if (editWindow_ == 0) RaiseFlexError(flexerr::NoEditor);
    return runtime::FromCodePoints(editor_.Text);
}

void FlexGrid::EditText(std::string_view text) {
    if (editWindow_ == 0) RaiseFlexError(flexerr::NoEditor);
    std::u32string points = runtime::ToCodePoints(text);
    // An EditMaxLength of 0 or less means no limit. With a limit of 5, the text "abcdefg" is cut
    // to "abcde".
    if (look_.EditMaxLength > 0 && points.size() > static_cast<size_t>(look_.EditMaxLength)) {
        points.resize(static_cast<size_t>(look_.EditMaxLength));
    }
    // ChangeEdit is raised only when the stored text really differs.
    const bool changed = points != editor_.Text;
    editor_.Text = std::move(points);
    // The caret goes to the end with nothing selected.
    editor_.SelStart = static_cast<int32_t>(editor_.Text.size());
    editor_.SelLength = 0;
    editor_.CaretAtStart = false;
    if (changed) Raise([](FlexGridEvents& e) { e.ChangeEdit(); });
}

int32_t FlexGrid::EditSelStart() const {
    if (editWindow_ == 0) RaiseFlexError(flexerr::NoEditor);
    return editor_.SelStart;
}

void FlexGrid::EditSelStart(int32_t start) {
    if (editWindow_ == 0) RaiseFlexError(flexerr::NoEditor);
    const auto length = static_cast<int32_t>(editor_.Text.size());
    // The start is clamped to the text: with 4 code points, a start of 9 becomes 4.
    editor_.SelStart = std::clamp(start, 0, length);
    editor_.SelLength = 0;
    editor_.CaretAtStart = false;
}

int32_t FlexGrid::EditSelLength() const {
    if (editWindow_ == 0) RaiseFlexError(flexerr::NoEditor);
    return editor_.SelLength;
}

void FlexGrid::EditSelLength(int32_t length) {
    if (editWindow_ == 0) RaiseFlexError(flexerr::NoEditor);
    // The length is held to what remains after SelStart: with 10 code points and SelStart 7, a
    // length of 5 becomes 3.
    editor_.SelLength = std::clamp(length, 0, static_cast<int32_t>(editor_.Text.size()) - editor_.SelStart);
    editor_.CaretAtStart = false;
}

void FlexGrid::EditSelText(std::string_view text) {
    if (editWindow_ == 0) RaiseFlexError(flexerr::NoEditor);
    auto& ed = editor_;
    std::u32string inserted = runtime::ToCodePoints(text);
    // kept is the number of code points that stay outside the selection being replaced.
    const size_t kept = ed.Text.size() - static_cast<size_t>(ed.SelLength);
    if (look_.EditMaxLength > 0) {
        // With a limit of 8 and 6 kept, room is 2, so "xyz" is cut to "xy". If kept already
        // reaches the limit, room is 0.
        const size_t room = static_cast<size_t>(look_.EditMaxLength) - std::min(kept, static_cast<size_t>(look_.EditMaxLength));
        if (inserted.size() > room) inserted.resize(room);
    }
    // The text counts as changed when a selection is removed or when something is inserted.
    const bool changed = ed.SelLength > 0 || !inserted.empty();
    ed.Text.replace(static_cast<size_t>(ed.SelStart), static_cast<size_t>(ed.SelLength), inserted);
    ed.SelStart += static_cast<int32_t>(inserted.size());
    ed.SelLength = 0;
    ed.CaretAtStart = false;
    if (changed) Raise([](FlexGridEvents& e) { e.ChangeEdit(); });
}

void FlexGrid::EditCaret(int32_t position, bool extend) {
    if (editWindow_ == 0) RaiseFlexError(flexerr::NoEditor);
    auto& ed = editor_;
    position = std::clamp(position, 0, static_cast<int32_t>(ed.Text.size()));
    // Without extend, the selection collapses at position. With extend, the anchor is the end
    // opposite the caret. Example: SelStart 2, SelLength 3, caret at the end; extending to 1
    // anchors at 2, giving SelStart 1, SelLength 1 and CaretAtStart true.
    const int32_t anchor = !extend ? position : ed.CaretAtStart ? ed.SelStart + ed.SelLength : ed.SelStart;
    ed.SelStart = std::min(anchor, position);
    ed.SelLength = std::abs(position - anchor);
    ed.CaretAtStart = position < anchor;
}

std::string FlexGrid::EditSelText() const {
    if (editWindow_ == 0) RaiseFlexError(flexerr::NoEditor);
    return runtime::FromCodePoints(
        std::u32string_view(editor_.Text).substr(static_cast<size_t>(editor_.SelStart),
                                                  static_cast<size_t>(editor_.SelLength)));
}

void FlexGrid::FinishEditing() {
    bool cancel = false;
    FinishEditing(cancel);
}

void FlexGrid::FinishEditing(bool& cancel) {
    if (editWindow_ == 0) return;
    // A cancel flag that is true on entry closes the editor without validation and without writing
    // to the cell.
    if (cancel) {
        CloseEditor();
        return;
    }
    const int32_t row = editor_.Row, col = editor_.Col;
    Raise([&](FlexGridEvents& e) { e.ValidateEdit(row, col, cancel); });
    // A ValidateEdit handler can set cancel, which leaves the editor open with its text, or can
    // close the editor itself.
    if (cancel || editWindow_ == 0) return;
    // The text is copied before CloseEditor resets editor_. The editor is closed before SetText,
    // so it is no longer open during SetText or AfterEdit.
    const std::string text = runtime::FromCodePoints(editor_.Text);
    CloseEditor();
    SetText(row, col, text);
    Raise([&](FlexGridEvents& e) { e.AfterEdit(row, col); });
}

// A key pressed while the editor is open: KeyDownEdit first, then the editor's own reaction.
void FlexGrid::EditorKey(int16_t& keyCode, int16_t shift) {
    const int32_t row = editor_.Row, col = editor_.Col;
    // keyCode is passed by reference, so a handler can change the key or set it to 0 to swallow
    // it.
    Raise([&](FlexGridEvents& e) { e.KeyDownEdit(row, col, keyCode, shift); });
    // The combo list or cell button gets the key before the editor's own handling.
    if (keyCode == 0 || editWindow_ == 0 || ComboKey(keyCode, shift)) return;
    auto& ed = editor_;
    const auto length = static_cast<int32_t>(ed.Text.size());
    switch (keyCode) {
        case KeyReturn: FinishEditing(); break;
        case KeyEscape: {
            bool cancel = true;
            FinishEditing(cancel);
            break;
        }
        case KeyLeft:
        case KeyRight:
        case KeyHome:
        case KeyEnd: {
            // With Shift the selection grows or shrinks from the caret; without, a selection collapses
            // to its side and the caret moves.
            const int32_t caret = ed.CaretAtStart ? ed.SelStart : ed.SelStart + ed.SelLength;
            const bool extend = shift & flexShiftMask;
            // Right from caret 3 goes to 4 and Left goes to 2; EditCaret clamps the result to 0
            // through length.
            int32_t to = keyCode == KeyHome ? 0 : keyCode == KeyEnd ? length : caret + (keyCode == KeyRight ? 1 : -1);
            // For a selection from 2 to 5 without Shift, Left puts the caret at 2 and Right puts
            // it at 5.
            if (!extend && ed.SelLength > 0 && (keyCode == KeyLeft || keyCode == KeyRight))
                to = keyCode == KeyLeft ? ed.SelStart : ed.SelStart + ed.SelLength;
            EditCaret(to, extend);
            break;
        }
        case KeyDelete:
            // With nothing selected, Delete removes the code point after the caret; at the end of
            // the text it does nothing.
            if (ed.SelLength == 0 && ed.SelStart < length) ed.SelLength = 1;
            if (ed.SelLength > 0) {
                ed.Text.erase(static_cast<size_t>(ed.SelStart), static_cast<size_t>(ed.SelLength));
                ed.SelLength = 0;
                ed.CaretAtStart = false;
                Raise([](FlexGridEvents& e) { e.ChangeEdit(); });
            }
            break;
        case KeyUp:
        case KeyDown:
        case KeyTab: {
            FinishEditing();
            // If validation kept the editor open, the cursor does not move.
            if (editWindow_ != 0) break;
            int16_t code = keyCode;
            // Up and Down always move the cursor; Tab moves it only when TabBehavior is
            // flexTabCells.
            if (keyCode != KeyTab || look_.TabBehavior == flexTabCells) {
                // The row is clamped to the range from min(fixedRows_, Rows()-1) to Rows()-1, and
                // the min keeps that range valid when every row is fixed. With 5 rows and 1 fixed,
                // Up from row 1 stays on row 1.
                const int32_t r = std::clamp(row_ + (code == KeyDown) - (code == KeyUp),
                                             std::min(fixedRows_, Rows() - 1), Rows() - 1);
                // Shift+Tab moves left and Tab moves right, clamped the same way, with no wrap to
                // another row.
                const int32_t c = code == KeyTab ? std::clamp(col_ + ((shift & flexShiftMask) ? -1 : 1),
                                                              std::min(fixedCols_, Cols() - 1), Cols() - 1)
                                                 : col_;
                MoveCursor(r, c, false, true);
            }
            break;
        }
        default: break;
    }
}

std::string FlexGrid::EditComboList() const {
    // A non-empty grid-wide comboList_ takes precedence over the column's ComboList.
    return comboList_.empty() ? cols_[static_cast<size_t>(editor_.Col)].ComboList : comboList_;
}

// The editor's drop-down list and cell button; true when the key was theirs.
bool FlexGrid::ComboKey(int16_t keyCode, int16_t shift) {
    constexpr int16_t KeyF4 = 115;
    const std::string list = EditComboList();
    if (list.empty()) return false;
    const int32_t row = editor_.Row, col = editor_.Col;
    // F4, or Alt+Down, drops the list.
    const bool dropKey = keyCode == KeyF4 || (keyCode == KeyDown && (shift & flexAltMask));
    // The list "..." stands for a cell button: a drop key raises CellButtonClick, and no list is
    // dropped.
    if (list == "...") {
        if (dropKey) Raise([&](FlexGridEvents& e) { e.CellButtonClick(row, col); });
        return dropKey;
    }
    if (!editor_.Dropped) {
        if (!dropKey) return false;
        editor_.Dropped = true;
        // A leading '|' is stripped before parsing.
        const auto items = ComboList::Parse(list.front() == '|' ? list.substr(1) : list);
        const std::string text = runtime::FromCodePoints(editor_.Text);
        // The current item is the one whose key, when it has one, or else whose text equals the
        // editor text. The index is -1 when no item matches.
        const auto current = std::find_if(items.begin(), items.end(), [&](const ComboList::Item& item) {
            return (item.HasKey ? item.Key : item.Text) == text;
        });
        editor_.ComboIndex = current == items.end() ? -1 : static_cast<int32_t>(current - items.begin());
        Raise([&](FlexGridEvents& e) { e.ComboDropDown(row, col); });
        return true;
    }
    const auto items = ComboList::Parse(list.front() == '|' ? list.substr(1) : list);
    switch (keyCode) {
        case KeyUp:
        case KeyDown: {
            // With an empty list the key is swallowed and nothing changes.
            if (items.empty()) return true;
            // Movement is clamped with no wrap; from -1, both Down and Up give item 0.
            editor_.ComboIndex = std::clamp(editor_.ComboIndex + (keyCode == KeyDown ? 1 : -1), 0,
                                            static_cast<int32_t>(items.size()) - 1);
            const auto& item = items[static_cast<size_t>(editor_.ComboIndex)];
            // EditText puts the caret at the end and raises ChangeEdit when the text changes.
            EditText(item.HasKey ? item.Key : item.Text);
            return true;
        }
        case KeyReturn:
        case KeyEscape:
        // Return and F4 close the list and finish the edit. Escape closes the list but leaves the
        // editor open.
        case KeyF4: CloseComboList(keyCode != KeyEscape); return true;
        // Any other key falls through to the editor's own handling.
        default: return false;
    }
}

// Closes the dropped list: ComboCloseUp, whose handler may keep the edit from finishing.
void FlexGrid::CloseComboList(bool finish) {
    const int32_t row = editor_.Row, col = editor_.Col;
    editor_.Dropped = false;
    Raise([&](FlexGridEvents& e) { e.ComboCloseUp(row, col, finish); });
    // The ComboCloseUp handler may have closed the editor already, so it is checked before
    // finishing.
    if (finish && editWindow_ != 0) FinishEditing();
}

void FlexGrid::EditComboPick(int32_t index) {
    if (editWindow_ == 0) RaiseFlexError(flexerr::NoEditor);
    // A pick while the list is not dropped is ignored without any error.
    if (!editor_.Dropped) return;
    const std::string list = EditComboList();
    const auto items = ComboList::Parse(list.front() == '|' ? list.substr(1) : list);
    // An index outside the parsed items raises 381.
    if (index < 0 || static_cast<size_t>(index) >= items.size()) RaiseFlexError(flexerr::InvalidIndex);
    editor_.ComboIndex = index;
    const auto& item = items[static_cast<size_t>(index)];
    EditText(item.HasKey ? item.Key : item.Text);
    // Handlers run during EditText may have closed the editor or the list; only when both are
    // still open does the pick close the list and finish.
    if (editWindow_ != 0 && editor_.Dropped) CloseComboList(true);
}

// A character typed into the open editor: KeyPressEdit, then the text changes and ChangeEdit.
void FlexGrid::EditorChar(int16_t keyAscii) {
    const int32_t row = editor_.Row, col = editor_.Col;
    Raise([&](FlexGridEvents& e) { e.KeyPressEdit(row, col, keyAscii); });
    // A KeyPressEdit handler sets keyAscii to 0 to swallow the character.
    if (keyAscii == 0 || editWindow_ == 0) return;
    auto& ed = editor_;
    if (keyAscii == KeyBack) {
        // With nothing selected, Backspace selects the code point before the caret; at position 0
        // it does nothing.
        if (ed.SelLength == 0 && ed.SelStart > 0) {
            --ed.SelStart;
            ed.SelLength = 1;
        }
        if (ed.SelLength == 0) return;
        ed.Text.erase(static_cast<size_t>(ed.SelStart), static_cast<size_t>(ed.SelLength));
    } else {
        // Going through uint16_t maps a negative keyAscii to 0x8000–0xFFFF rather than to a huge
        // char32_t.
        const auto character = static_cast<char32_t>(static_cast<uint16_t>(keyAscii));
        // Control characters other than Backspace are ignored, and no ChangeEdit is raised.
        if (character < 32) return;
        const size_t kept = ed.Text.size() - static_cast<size_t>(ed.SelLength);
        // A typed character that would exceed the limit is dropped. A selection counts as free
        // space: with a limit of 3 and "abc" all selected, kept is 0, so the character replaces
        // it.
        if (look_.EditMaxLength > 0 && kept >= static_cast<size_t>(look_.EditMaxLength)) return;
        ed.Text.replace(static_cast<size_t>(ed.SelStart), static_cast<size_t>(ed.SelLength), 1, character);
        ++ed.SelStart;
    }
    ed.SelLength = 0;
    ed.CaretAtStart = false;
    Raise([](FlexGridEvents& e) { e.ChangeEdit(); });
}

}  // namespace orvex::flexgrid
