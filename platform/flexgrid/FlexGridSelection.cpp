/*
 * Keeps the current cell (row_, col_) and the selection end (rowSel_, colSel_), along with the
 * scroll position, the clipboard text of the selection and per-cell borders. Row and Col go
 * through MoveCursor, which raises the move events and then sets the selection; RowSel and ColSel
 * only set the selection end. The selected range is the rectangle between the two corners, ordered
 * by GetSelection, which Clip and CellBorder both use. In list-box mode IsSelected, SelectedRows
 * and SelectedRow read each row's own Selected flag instead.
 */
#include "platform/flexgrid/FlexGrid.h"

#include <algorithm>
#include <cmath>

#include "platform/flexgrid/FlexGridDetail.h"

namespace orvex::flexgrid {

// ---- current cell and selection ----------------------------------------------------------------

void FlexGrid::Row(int32_t row) {
    CheckRow(row);
    // Not extending, so the selection collapses onto the new cell; not by the user, so nothing
    // scrolls.
    MoveCursor(row, col_, false, false);
}

void FlexGrid::Col(int32_t col) {
    CheckCol(col);
    MoveCursor(row_, col, false, false);
}

void FlexGrid::RowSel(int32_t row) {
    CheckRow(row);
    // Only the selection end moves; the cursor stays and SelChange is raised if the end changed.
    SetSelection(row, colSel_, true);
}

void FlexGrid::ColSel(int32_t col) {
    CheckCol(col);
    SetSelection(rowSel_, col, true);
}

// Moves the current cell: BeforeRowColChange (may cancel), AfterRowColChange, RowColChange, then
// SelChange when the selection changed. An open editor is committed first. A move by the person
// scrolls the cell into view, also when the cursor was on it already.
void FlexGrid::MoveCursor(int32_t row, int32_t col, bool extendSelection, bool byUser) {
    const int32_t oldRow = row_, oldCol = col_;
    if (row != oldRow || col != oldCol) {
        if (editWindow_ != 0) {
            bool cancel = false;
            // If finishing the edit is cancelled, the cursor stays and no move event is raised.
            FinishEditing(cancel);
            if (cancel) return;
        }
        bool cancel = false;
        Raise([&](FlexGridEvents& e) { e.BeforeRowColChange(oldRow, oldCol, row, col, cancel); });
        // A handler may have removed the cell the move was going to.
        if (cancel || row >= Rows() || col >= Cols()) return;
        row_ = row;
        col_ = col;
        ChangedPlace();
        if (byUser) ScrollIntoView(row, col);
        Raise([&](FlexGridEvents& e) { e.AfterRowColChange(oldRow, oldCol, row, col); });
        Raise([](FlexGridEvents& e) { e.RowColChange(); });
    } else if (byUser && row_ >= 0 && col_ >= 0) {
        // The person asked for the cell the cursor is on (Ctrl+Home after scrolling): it comes into view.
        ScrollIntoView(row_, col_);
    }
    // Even when extending, SetSelection still runs so that by-row and list-box modes can widen the
    // selection.
    if (extendSelection) SetSelection(rowSel_, colSel_, true);
    else SetSelection(row_, col_, true);
}

void FlexGrid::SetSelection(int32_t rowSel, int32_t colSel, bool raise) {
    if (look_.SelectionMode == flexSelectionByRow || look_.SelectionMode == flexSelectionListBox) {
        // A selection end on the cursor's column is stretched to the last column: with Cols() = 5,
        // col_ = 2 and colSel = 2, colSel becomes 4.
        colSel = row_ >= 0 && colSel == col_ && Cols() > 0 ? Cols() - 1 : colSel;
    }
    // An unchanged selection neither marks the grid changed nor raises SelChange.
    if (rowSel == rowSel_ && colSel == colSel_) return;
    rowSel_ = rowSel;
    colSel_ = colSel;
    ChangedPlace();
    if (raise) Raise([](FlexGridEvents& e) { e.SelChange(); });
}

void FlexGrid::Select(int32_t row1, int32_t col1, std::optional<int32_t> row2, std::optional<int32_t> col2) {
    CheckCell(row1, col1);
    const int32_t rowSel = row2.value_or(row1);
    const int32_t colSel = col2.value_or(col1);
    CheckCell(rowSel, colSel);
    MoveCursor(row1, col1, false, false);
    // The selection is set only if the move landed where it was asked, not if a handler cancelled
    // it.
    if (row_ == row1 && col_ == col1) SetSelection(rowSel, colSel, true);
}

void FlexGrid::GetSelection(int32_t& row1, int32_t& col1, int32_t& row2, int32_t& col2) const {
    // Orders the corners whichever end the cursor is at: row_ = 7 and rowSel_ = 3 give rows 3 to
    // 7.
    row1 = std::min(row_, rowSel_);
    row2 = std::max(row_, rowSel_);
    col1 = std::min(col_, colSel_);
    col2 = std::max(col_, colSel_);
}

bool FlexGrid::IsSelected(int32_t row) const {
    CheckRow(row);
    if (look_.SelectionMode == flexSelectionListBox) return rows_[static_cast<size_t>(row)].Selected;
    return row >= std::min(row_, rowSel_) && row <= std::max(row_, rowSel_);
}

void FlexGrid::IsSelected(int32_t row, bool selected) {
    CheckRow(row);
    rows_[static_cast<size_t>(row)].Selected = selected;
    ChangedPlace();
}

int32_t FlexGrid::SelectedRows() const {
    if (look_.SelectionMode == flexSelectionListBox) {
        return static_cast<int32_t>(
            std::count_if(rows_.begin(), rows_.end(), [](const RowRecord& r) { return r.Selected; }));
    }
    if (row_ < 0) return 0;
    // With row_ = 7 and rowSel_ = 3 this gives 5 rows.
    return std::abs(rowSel_ - row_) + 1;
}

int32_t FlexGrid::SelectedRow(int32_t index) const {
    if (index < 0 || index >= SelectedRows()) RaiseFlexError(flexerr::InvalidIndex);
    if (look_.SelectionMode == flexSelectionListBox) {
        for (int32_t r = 0; r < Rows(); ++r) {
            // index counts down over the flagged rows, so index 0 returns the first one.
            if (rows_[static_cast<size_t>(r)].Selected && index-- == 0) return r;
        }
    }
    return std::min(row_, rowSel_) + index;
}

void FlexGrid::ShowCell(int32_t row, int32_t col) {
    CheckCell(row, col);
    ScrollIntoView(row, col);
}

void FlexGrid::TopRow(int32_t row) {
    CheckRow(row);
    // The top row is never set inside the fixed or frozen rows.
    topRow_ = std::max(row, fixedRows_ + frozenRows_);
    ChangedPlace();
}

void FlexGrid::LeftCol(int32_t col) {
    CheckCol(col);
    leftCol_ = std::max(col, fixedCols_ + frozenCols_);
    ChangedPlace();
}

std::string FlexGrid::Clip() const {
    if (row_ < 0 || col_ < 0) return {};
    int32_t r1, c1, r2, c2;
    GetSelection(r1, c1, r2, c2);
    return *Cell(flexcpText, r1, c1, r2, c2).Get<std::string>();
}

void FlexGrid::Clip(std::string_view text) {
    if (row_ < 0 || col_ < 0) return;
    int32_t r1, c1, r2, c2;
    GetSelection(r1, c1, r2, c2);
    // Tab and carriage return are the separators when none are set.
    const char colSep = clipSeparators_.size() > 0 ? clipSeparators_[0] : '\t';
    const char rowSep = clipSeparators_.size() > 1 ? clipSeparators_[1] : '\r';
    int32_t r = r1;
    size_t pos = 0;
    // Lines past r2 and pieces past c2 are dropped. A trailing separator yields one more, empty
    // line: "a\r" writes "a" to r1 and then an empty text to the first selected cell of r1 + 1 if
    // that row is in the range.
    while (r <= r2 && pos <= text.size()) {
        size_t end = text.find(rowSep, pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        // With CR as the row separator, the LF of a CRLF pair starts the next line and is
        // stripped.
        if (rowSep == '\r' && !line.empty() && line.front() == '\n') line.remove_prefix(1);
        int32_t c = c1;
        size_t cpos = 0;
        while (c <= c2 && cpos <= line.size()) {
            size_t cend = line.find(colSep, cpos);
            if (cend == std::string_view::npos) cend = line.size();
            SetText(r, c, line.substr(cpos, cend - cpos));
            cpos = cend + 1;
            ++c;
        }
        pos = end + 1;
        ++r;
    }
}

void FlexGrid::ClipSeparators(std::string separators) {
    if (separators.size() > 2) RaiseFlexError(flexerr::InvalidValue);
    // An empty string brings back the defaults; a single character sets only the column separator,
    // and CR is added as the row one.
    clipSeparators_ = separators.empty() ? std::string("\t\r") : std::move(separators);
    if (clipSeparators_.size() == 1) clipSeparators_ += '\r';
}

// ---- the selection border and dragging ----------------------------------------------------------

void FlexGrid::CellBorder(int32_t color, int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t vertical,
                          int32_t horizontal) {
    CheckedColor(color);
    if (row_ < 0 || col_ < 0) RaiseFlexError(flexerr::InvalidIndex);
    int32_t r1, c1, r2, c2;
    GetSelection(r1, c1, r2, c2);
    for (int32_t r = r1; r <= r2; ++r) {
        for (int32_t c = c1; c <= c2; ++c) {
            // Looked up by a linear search, so each cell has at most one entry.
            auto found = std::find_if(borders_.begin(), borders_.end(),
                                      [&](const auto& b) { return b.first == std::pair(r, c); });
            if (found == borders_.end()) {
                borders_.push_back({{r, c}, Border{}});
                found = borders_.end() - 1;
            }
            Border& border = found->second;
            // A negative width leaves that side as it was.
            auto set = [](int32_t& width, int32_t value) {
                if (value >= 0) width = value;
            };
            // The color is overwritten even on cells where every width is left unchanged.
            border.Color = color;
            set(border.Left, c == c1 ? left : vertical);
            set(border.Right, c == c2 ? right : vertical);
            set(border.Top, r == r1 ? top : horizontal);
            set(border.Bottom, r == r2 ? bottom : horizontal);
            set(border.Vertical, vertical);
            set(border.Horizontal, horizontal);
        }
    }
    // Entries whose widths are all zero are removed, so borders_ holds only cells that draw a
    // border.
    std::erase_if(borders_, [](const auto& b) {
        const Border& x = b.second;
        return x.Left == 0 && x.Top == 0 && x.Right == 0 && x.Bottom == 0 && x.Vertical == 0 && x.Horizontal == 0;
    });
}

FlexGrid::Border FlexGrid::CellBorderAt(int32_t row, int32_t col) const {
    CheckCell(row, col);
    for (const auto& [cell, border] : borders_) {
        if (cell == std::pair(row, col)) return border;
    }
    // A cell with no entry gets a default Border.
    return Border{};
}

}  // namespace orvex::flexgrid
