#pragma once
#include <cstdint>
#include <string>

#include "platform/flexgrid/FlexGrid.h"
#include "platform/runtime/StdPicture.h"

// Plain routines that add rows and columns to any grid.
namespace orvex::datagrid::modGridFunctions {

// Inserts the tab-separated gridText as row `row` (Rows appends; a negative row goes to the grid as it
// is), with its outline level and subtotal flag, the level's back colour from GridLevelColors and, when
// given, a picture in column 0. With an outline bar the whole row is coloured and levels above 8 are
// white; without one the fixed columns keep their colour. A level outside the table fails with error 9
// after the row is in.
void AddGridRow(flexgrid::FlexGrid& grid, const std::string& gridText, int32_t row, int16_t rowOutlineLevel,
                bool isSubtotal, const runtime::StdPicturePtr& prmImage);

// The back colour AddGridRow gives a row of this outline level: the level's colour from GridLevelColors,
// or white above level 8 when the grid has an outline bar.
int32_t GridRowColor(int16_t rowOutlineLevel, bool outlineBar);

// Appends a column with its key, data type, alignment and hidden flag, the header caption when one is
// given and the width when it is above 0.
void AddGridColumn(flexgrid::FlexGrid& grid, const std::string& colKey, flexgrid::DataTypeSettings colDataType,
                   flexgrid::AlignmentSettings colAlignment, const std::string& header, int16_t colWidth,
                   bool colHidden);

// ---- copying the selection as text ----
// The copy mark: a border of this colour, 2 pixels wide on the outer edges of the copied block.
inline constexpr int32_t CopyMarkColor = 0x646464;

// Clears the copy mark from every data cell; this moves the grid's selection.
void ClearSelectionBorders(flexgrid::FlexGrid& grid);
// The selected range's cellAttribute: a line per row of the range that has height and is not hidden, a
// field per column of the range (empty for a hidden column), separated by TAB and CR LF; empty when the
// range starts in the fixed rows. markText frames the range.
std::string GetRangeSelectionText(flexgrid::FlexGrid& grid, int32_t cellAttribute, bool markText);
// The picked rows' cellAttribute over the data columns that are not hidden; the TAB before a column
// depends on its index alone. markText frames and selects every row from the first to the last picked
// one.
std::string GetListBoxSelectionText(flexgrid::FlexGrid& grid, int32_t cellAttribute, bool markText);
// The text of the selection mode: free selection by range, list box by picked rows, else empty.
std::string GetSelectionText(flexgrid::FlexGrid& grid, int32_t cellAttribute, bool markText);
// Empties the clipboard and puts the selection text on it as plain text.
void CopySelectionToClipboard(flexgrid::FlexGrid& grid, int32_t cellAttribute, bool markText);

}  // namespace orvex::datagrid::modGridFunctions
