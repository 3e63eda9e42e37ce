#include "datagrid/modules/modGridFindFunctions.h"

#include <limits>

#include "platform/forms/Interaction.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Strings.h"

namespace orvex::datagrid::modGridFindFunctions {

namespace {

// Shows the hit: the editor opened on it with the found text selected when the grid is editable by
// keyboard and mouse, else the cell selected as the selection mode allows.
void ShowHit(flexgrid::FlexGrid& grid, int32_t row, int32_t col, int64_t pos, int64_t length) {
    grid.ShowCell(row, col);
    if (grid.Editable() == flexgrid::flexEDKbdMouse) {
        grid.Row(row);
        grid.Col(col);
        grid.EditCell();
        // A cell that may not be edited keeps the editor closed: the hit stays current and shown.
        if (grid.EditWindow() == 0) return;
        grid.EditSelStart(static_cast<int32_t>(pos - 1));
        grid.EditSelLength(static_cast<int32_t>(length));
    } else if (grid.SelectionMode() == flexgrid::flexSelectionFree) {
        grid.Select(row, col);
    } else if (grid.SelectionMode() == flexgrid::flexSelectionListBox) {
        grid.IsSelected(row, true);
    }
}

}  // namespace

FindState& CurrentFindState() {
    thread_local FindState state;
    return state;
}

bool FindInGrid(flexgrid::FlexGrid& grid, int32_t col, bool forceUpperCase, const std::string& searchText) {
    FindState& state = CurrentFindState();
    int32_t startRow = 0;
    int32_t column = col;
    if (!searchText.empty()) {
        state.SearchText = forceUpperCase ? runtime::UCase(searchText) : searchText;
        state.Pos = 0;
        state.LastRow.reset();
        state.Col = col;
        startRow = grid.FixedRows();
    } else {
        if (state.SearchText.empty() || !state.LastRow) {
            forms::Beep();
            return false;
        }
        startRow = *state.LastRow;
        if (col == 0) column = state.Col;
    }

    const int64_t startPos = state.Pos;
    state.LastRow.reset();
    bool found = false;
    const int32_t rows = grid.Rows();
    for (int32_t r = startRow; r < rows && !found; ++r) {
        state.LastRow = r;
        if (grid.RowHeight(r) <= 0 || grid.RowHidden(r)) continue;
        const std::string text = forceUpperCase ? runtime::UCase(grid.TextMatrix(r, column)) : grid.TextMatrix(r, column);
        const int64_t pos = runtime::InStr(r == startRow ? startPos + 1 : 1, text, state.SearchText);
        if (pos > std::numeric_limits<int16_t>::max()) runtime::Raise(runtime::err::Overflow);
        state.Pos = static_cast<int16_t>(pos);
        if (pos > 0) {
            ShowHit(grid, r, column, pos, runtime::Len(state.SearchText));
            found = true;
        }
    }

    if (!state.LastRow) forms::Beep();
    if (!found) forms::MsgBox("No match found.", forms::vbOKOnly, "Find");
    return found;
}

}  // namespace orvex::datagrid::modGridFindFunctions
