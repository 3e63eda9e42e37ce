/*
 * Adds rows and columns to a flex grid and turns its selection into TAB and CR LF text for the
 * clipboard. AddGridRow colours each row through GridRowColor, which reads the per-thread level
 * table of modSetGridDefaultColor, so until SetGridDefaultColor has run on the thread, levels 0 to
 * 8 get colour 0. GetSelectionText picks the range or list-box reader by selection mode. With
 * markText each reader clears the copy mark from every data cell and then frames the copied block,
 * which moves the grid's selection.
 */
#include "datagrid/modules/modGridFunctions.h"

#include "datagrid/modules/modSetGridDefaultColor.h"
#include "platform/forms/Interaction.h"
#include "platform/runtime/Conversions.h"

namespace orvex::datagrid::modGridFunctions {

using flexgrid::FlexGrid;
using runtime::Variant;

void AddGridRow(FlexGrid& grid, const std::string& gridText, int32_t row, int16_t rowOutlineLevel, bool isSubtotal,
                const runtime::StdPicturePtr& prmImage) {
    grid.AddItem(gridText, row);
    grid.RowOutlineLevel(row, rowOutlineLevel);
    grid.IsSubtotal(row, isSubtotal);
    const bool outlineBar = grid.OutlineBar() != flexgrid::flexOutlineBarNone;
    const int32_t color = GridRowColor(rowOutlineLevel, outlineBar);
    // With an outline bar the colour starts at column 0, so the fixed columns are coloured as
    // well; without one it starts at FixedCols, e.g. FixedCols 1 and Cols 5 colour columns 1 to 4.
    grid.SetCell(flexgrid::flexcpBackColor, row, outlineBar ? 0 : grid.FixedCols(), row, grid.Cols() - 1, Variant(color));
    if (prmImage) grid.SetCell(flexgrid::flexcpPicture, row, 0, Variant(prmImage));
}

int32_t GridRowColor(int16_t rowOutlineLevel, bool outlineBar) {
    // Level 9 on an outline grid gives white without touching the table; level 9 without a bar, or
    // any negative level, goes to GridLevelColor and raises there.
    return outlineBar && rowOutlineLevel > 8 ? 0xFFFFFF : modSetGridDefaultColor::GridLevelColor(rowOutlineLevel);
}

void AddGridColumn(FlexGrid& grid, const std::string& colKey, flexgrid::DataTypeSettings colDataType,
                   flexgrid::AlignmentSettings colAlignment,
                   const std::string& header, int16_t colWidth, bool colHidden) {
    grid.Cols(grid.Cols() + 1);
    // Cols has just grown by one, so the new column's index is the old count: 4 columns become 5
    // and the new one is 4.
    const int32_t col = grid.Cols() - 1;
    grid.ColKey(col, colKey);
    grid.ColDataType(col, colDataType);
    grid.ColAlignment(col, colAlignment);
    grid.ColHidden(col, colHidden);
    if (!header.empty()) grid.TextMatrix(0, col, header);
    // A width of 0 or below keeps the width the grid gives a new column.
    if (colWidth > 0) grid.ColWidth(col, colWidth);
}

// ---- copying the selection as text ----

namespace {

// Frames whatever is selected when it runs, so callers select the block first.
void DrawCopyMark(FlexGrid& grid) { grid.CellBorder(CopyMarkColor, 2, 2, 2, 2, -1, -1); }

// A row gives a line only when it is shown and has height.
bool IsCopiedRow(const FlexGrid& grid, int32_t row) { return grid.RowHeight(row) > 0 && !grid.RowHidden(row); }

std::string CellText(const FlexGrid& grid, int32_t cellAttribute, int32_t row, int32_t col) {
    return runtime::CStr(grid.Cell(static_cast<flexgrid::CellPropertySettings>(cellAttribute), row, col));
}

// Every line ends with CR LF; the last one loses it.
void DropFinalLineBreak(std::string& text) {
    // Text shorter than two characters (nothing copied) is left as it is; "a\tb\r\n" becomes
    // "a\tb".
    if (text.size() >= 2) text.resize(text.size() - 2);
}

}  // namespace

void ClearSelectionBorders(FlexGrid& grid) {
    const int32_t lastRow = grid.Rows() - 1, lastCol = grid.Cols() - 1;
    for (int32_t row = grid.FixedRows(); row <= lastRow; ++row) {
        for (int32_t col = grid.FixedCols(); col <= lastCol; ++col) {
            grid.Select(row, col);
            // CellBorder acts on the selection, so each data cell is selected in turn; the
            // selection is left on the last data cell.
            grid.CellBorder(CopyMarkColor, 0, 0, 0, 0, 0, 0);
        }
    }
}

std::string GetRangeSelectionText(FlexGrid& grid, int32_t cellAttribute, bool markText) {
    int32_t top = 0, left = 0, bottom = 0, right = 0;
    grid.GetSelection(top, left, bottom, right);
    std::string text;
    // A range starting in the fixed rows gives no text, but markText still frames it below.
    if (top >= grid.FixedRows()) {
        for (int32_t row = top; row <= bottom; ++row) {
            if (!IsCopiedRow(grid, row)) continue;
            for (int32_t col = left; col <= right; ++col) {
                if (!grid.ColHidden(col)) text += CellText(grid, cellAttribute, row, col);
                // The TAB is added even for a hidden column, so fields keep their places: left 1,
                // right 3 with column 2 hidden gives "a\t\tc".
                if (col < right) text += "\t";
            }
            text += "\r\n";
        }
    }
    DropFinalLineBreak(text);
    if (markText) {
        ClearSelectionBorders(grid);
        // ClearSelectionBorders moved the selection, so the range is selected again before it is
        // framed.
        grid.Select(top, left, bottom, right);
        DrawCopyMark(grid);
    }
    return text;
}

std::string GetListBoxSelectionText(FlexGrid& grid, int32_t cellAttribute, bool markText) {
    std::string text;
    int32_t firstSelected = -1, lastSelected = -1;
    const int32_t lastRow = grid.Rows() - 1, fixedCols = grid.FixedCols(), lastCol = grid.Cols() - 1;
    for (int32_t row = grid.FixedRows(); row <= lastRow; ++row) {
        if (!grid.IsSelected(row)) continue;
        if (firstSelected < 0) firstSelected = row;
        // First and last are taken before the height and hidden test, so the frame also covers
        // picked rows that give no line.
        lastSelected = row;
        if (!IsCopiedRow(grid, row)) continue;
        for (int32_t col = fixedCols; col <= lastCol; ++col) {
            if (grid.ColHidden(col)) continue;
            // With FixedCols 1 and column 1 hidden, column 2 still gets a TAB, so every line
            // starts with one.
            if (col > fixedCols) text += "\t";
            text += CellText(grid, cellAttribute, row, col);
        }
        text += "\r\n";
    }
    DropFinalLineBreak(text);
    if (markText) {
        // Framing needs a range selection; list-box picks are restored, as one block, afterwards.
        grid.SelectionMode(flexgrid::flexSelectionFree);
        ClearSelectionBorders(grid);
        if (firstSelected >= 0) {
            grid.Select(firstSelected, fixedCols, lastSelected, lastCol);
            DrawCopyMark(grid);
        }
        grid.SelectionMode(flexgrid::flexSelectionListBox);
        if (firstSelected >= 0) {
            // Picks 3 and 7 leave rows 3 to 7 all selected afterwards.
            for (int32_t row = firstSelected; row <= lastSelected; ++row) grid.IsSelected(row, true);
        }
    }
    return text;
}

std::string GetSelectionText(FlexGrid& grid, int32_t cellAttribute, bool markText) {
    switch (grid.SelectionMode()) {
        case flexgrid::flexSelectionFree:
            return GetRangeSelectionText(grid, cellAttribute, markText);
        case flexgrid::flexSelectionListBox:
            return GetListBoxSelectionText(grid, cellAttribute, markText);
        default:
            // Other modes copy nothing and draw no mark.
            return {};
    }
}

void CopySelectionToClipboard(FlexGrid& grid, int32_t cellAttribute, bool markText) {
    // The clipboard is emptied before the text is gathered, so it stays empty if gathering raises.
    forms::Clipboard().Clear();
    forms::Clipboard().SetText(GetSelectionText(grid, cellAttribute, markText), forms::vbCFText);
}

}  // namespace orvex::datagrid::modGridFunctions
