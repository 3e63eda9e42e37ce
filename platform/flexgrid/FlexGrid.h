#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/ado/Recordset.h"
#include "platform/flexgrid/CellLook.h"
#include "platform/flexgrid/CellRow.h"
#include "platform/flexgrid/CellStyleTable.h"
#include "platform/flexgrid/FlexGridError.h"
#include "platform/flexgrid/FlexGridEvents.h"
#include "platform/flexgrid/FlexGridTypes.h"
#include "platform/flexgrid/EventSinks.h"
#include "platform/flexgrid/FlexNode.h"
#include "platform/flexgrid/FontValue.h"
#include "platform/flexgrid/GridObserver.h"
#include "platform/flexgrid/HugePageAllocator.h"
#include "platform/flexgrid/RowDataSlot.h"
#include "platform/flexgrid/SizeTree.h"
#include "platform/flexgrid/TextMetrics.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/StdFont.h"
#include "platform/runtime/StdPicture.h"
#include "platform/runtime/Variant.h"

namespace orvex::flexgrid {

// What a container does for a grid placed on it (FlexGridControl implements it).
class FlexGridHost {
public:
    virtual ~FlexGridHost() = default;
    virtual double HostLeft() const = 0;
    virtual double HostTop() const = 0;
    virtual double HostWidth() const = 0;
    virtual double HostHeight() const = 0;
    virtual void HostMove(double left, double top, double width, double height) = 0;
    virtual void HostSetFocus() = 0;
    virtual bool HostHasFocus() const = 0;
    virtual bool HostEnabled() const = 0;
    virtual void HostEnabled(bool enabled) = 0;
    virtual bool HostVisible() const = 0;
    virtual void HostVisible(bool visible) = 0;
    virtual std::string HostToolTipText() const = 0;
    virtual void HostToolTipText(std::string text) = 0;
    virtual void HostRefresh() = 0;
};

// The grid engine. Indexes count from 0; rows below FixedRows and columns below FixedCols are
// fixed. Positions and sizes are in twips. A refusal (bad index, bad value, no editor) raises
// orvex::runtime::Error with the numbers of FlexGridError.h and changes nothing.
//
// Storage: each row keeps its cells (compact text and a 32-bit index into the interned
// CellStyleTable) in one block, and a row record (height, hidden, outline level, subtotal flag,
// collapsed state, data); each column a column record. A row holds no cells until one is written;
// cells past the row's block read as empty.
//
// Properties follow the object model's convention: `Name()` reads, `Name(value)` writes.
//
// The members are defined by concern: FlexGrid.cpp (life, host, dimensions, files),
// FlexGridCells.cpp (cells and styles), FlexGridSelection.cpp, FlexGridColumns.cpp, FlexGridRows.cpp,
// FlexGridLook.cpp, FlexGridGeometry.cpp (positions, scrolling, AutoSize), FlexGridOutline.cpp,
// FlexGridSort.cpp, FlexGridSubtotals.cpp (subtotals, aggregates, FindRow), FlexGridEditor.cpp and
// FlexGridInput.cpp (mouse, keyboard, drag and drop).
class FlexGrid : public runtime::Object {
public:
    FlexGrid();
    ~FlexGrid() override;
    FlexGrid(const FlexGrid&) = delete;
    FlexGrid& operator=(const FlexGrid&) = delete;

    // ---- events --------------------------------------------------------------------------------
    // Attaches a sink; events reach every attached sink in the order they were attached, by the rule
    // of EventSinks.h: a handler may change the grid, reload it, attach or detach sinks or destroy a
    // sink inside any event; a sink detached during an event is not called again in it, one attached
    // during an event hears from the next one. The grid does not own the sink: Unadvise it before it
    // goes, or attach it with Advise(sink&), whose connection detaches it when the connection goes.
    using Connection = EventSinks<FlexGridEvents>::Connection;
    void Advise(FlexGridEvents* sink);
    Connection Advise(FlexGridEvents& sink);
    void Unadvise(FlexGridEvents* sink);
    // Attaches a view that the engine tells which cells, rows and columns change (GridObserver). The
    // grid does not own it: Unobserve it before it goes.
    void Observe(GridObserver* view);
    void Unobserve(GridObserver* view);

    // ---- the hosted control --------------------------------------------------------------------
    // Placed on a form (FlexGridControl), the grid's position, size, visible and enabled states,
    // tool tip and focus are those its container keeps for it, and SetFocus follows the forms
    // layer's focus model. A grid on its own (as the hidden measuring grid) keeps them itself.
    int32_t hwnd() const { return hwnd_; }
    void Host(FlexGridHost* host);
    FlexGridHost* Host() const { return host_; }
    int32_t Left() const;
    int32_t Top() const;
    int32_t Width() const;
    int32_t Height() const;
    // Places the grid in its container; an omitted size keeps the present one.
    void Move(int32_t left, std::optional<int32_t> top = {}, std::optional<int32_t> width = {},
              std::optional<int32_t> height = {});
    // Repaints at once: counts the paints (RefreshCount), also while Redraw is off.
    void Refresh();
    int32_t RefreshCount() const { return refreshCount_; }
    // Takes the keyboard focus; error 5 when the grid (or, hosted, its form) cannot take it.
    void SetFocus();
    bool HasFocus() const;
    bool Enabled() const;
    void Enabled(bool enabled);
    bool Visible() const;
    void Visible(bool visible);
    std::string ToolTipText() const;
    void ToolTipText(std::string text);

    // ---- dimensions ----------------------------------------------------------------------------
    // The largest grid a file may ask for: a million-row load with room to spare. LoadGrid refuses a
    // file that asks for more rows or columns (321) before it allocates anything.
    static constexpr int32_t MaxRows = 10'000'000, MaxCols = 16'384;
    int32_t Rows() const { return static_cast<int32_t>(rows_.size()); }
    void Rows(int32_t rows);
    // Makes room for `rows` rows in all (at most MaxRows) before they are added, so that a caller who
    // knows about how many rows are coming spares the row list its growing copies. Only a hint: rows
    // past it are added as ever, and a number at or below Rows() changes nothing. Error 380 below 0.
    void ReserveRows(int32_t rows);
    int32_t Cols() const { return static_cast<int32_t>(cols_.size()); }
    void Cols(int32_t cols);
    int32_t FixedRows() const { return fixedRows_; }
    void FixedRows(int32_t rows);
    int32_t FixedCols() const { return fixedCols_; }
    void FixedCols(int32_t cols);
    int32_t FrozenRows() const { return frozenRows_; }
    void FrozenRows(int32_t rows);
    int32_t FrozenCols() const { return frozenCols_; }
    void FrozenCols(int32_t cols);

    // ---- cells ---------------------------------------------------------------------------------
    std::string TextMatrix(int32_t row, int32_t col) const;
    void TextMatrix(int32_t row, int32_t col, std::string_view text);
    // Writes a cell's text as TextMatrix does, with what the cell shows in a column of the format `format`
    // (its display text, which the caller worked out with the text): while the column has that format,
    // the width of what the cell shows is kept for the next fit, which then neither formats nor measures
    // the cell again.
    void TextMatrix(int32_t row, int32_t col, std::string_view text, std::string_view shown, std::string_view format);
    // The cell text as a number: numeric text (blanks, sign, "$", thousands separators, parentheses
    // for negatives, exponent), a date, or True/False as -1/0; 0 for anything else.
    double ValueMatrix(int32_t row, int32_t col) const;
    // The current cell's text.
    std::string Text() const;
    void Text(std::string_view text);

    // Reads one cell setting: of the cell (row1, col1), or with the range form of the range's
    // top-left cell, except flexcpText and flexcpTextDisplay of a range, which give its cells' texts
    // joined with ClipSeparators, and flexcpWidth and flexcpHeight, which cover the whole range.
    // Colours read 0 when the cell has none of its own; flexcpPicture gives the picture object or
    // Nothing; flexcpFont a new font object of the font the cell shows (its own or the grid's).
    runtime::Variant Cell(CellPropertySettings setting, int32_t row1, int32_t col1) const;
    runtime::Variant Cell(CellPropertySettings setting, int32_t row1, int32_t col1, int32_t row2,
                          int32_t col2) const;
    // Of the current cell.
    runtime::Variant Cell(CellPropertySettings setting) const;
    // Writes one cell setting to a cell or to every cell of a range (corners in any order). An
    // empty object (Nothing) or Empty clears a cell's own back, fore or flood colour, font or
    // picture. Position and size settings are read-only (383).
    void SetCell(CellPropertySettings setting, int32_t row1, int32_t col1, const runtime::Variant& value);
    void SetCell(CellPropertySettings setting, int32_t row1, int32_t col1, int32_t row2, int32_t col2,
                 const runtime::Variant& value);
    // The number of distinct cell styles in use so far (the interned table's size).
    size_t StyleCount() const { return styles_.Size(); }

    // ---- cells, typed ----------------------------------------------------------------------------
    // Text and styles go in and out as themselves, with the checks of the members above but no
    // Variant on the way: for callers that hold them typed (loaders, the viewer, a view).
    // The cell's text, valid until the cell or the grid's rows change; error 381 for a bad index.
    std::string_view CellText(int32_t row, int32_t col) const;
    // The index of a style (equal styles share one index; 0 is the empty style), for writing many
    // cells at once with CellStyleIndex. Error 380 for a setting out of its range (a colour that is
    // neither an OLE nor a system colour, an alignment, font size...).
    uint32_t InternStyle(const CellStyle& style);
    // The style of an index InternStyle gave; error 380 for any other index.
    const CellStyle& Style(uint32_t index) const;
    uint32_t CellStyleIndex(int32_t row, int32_t col) const;
    // Gives every cell of the range (corners in any order) the style in one step: the cells' own
    // settings are replaced by the style's, not merged. Error 380 for an index InternStyle did not give.
    void CellStyleIndex(int32_t row1, int32_t col1, int32_t row2, int32_t col2, uint32_t style);
    // Sets one colour (flexcpBackColor, flexcpForeColor or flexcpFloodColor; 380 for another setting)
    // of every cell of the range, keeping their other settings, as SetCell does; nullopt clears it.
    void CellColor(CellPropertySettings setting, int32_t row1, int32_t col1, int32_t row2, int32_t col2,
                   std::optional<int32_t> color);

    // ---- current cell and selection ------------------------------------------------------------
    int32_t Row() const { return row_; }
    void Row(int32_t row);
    int32_t Col() const { return col_; }
    void Col(int32_t col);
    int32_t RowSel() const { return rowSel_; }
    void RowSel(int32_t row);
    int32_t ColSel() const { return colSel_; }
    void ColSel(int32_t col);
    // Makes (row1, col1) the current cell and selects up to (row2, col2); an omitted corner is the
    // current cell's row or column.
    void Select(int32_t row1, int32_t col1, std::optional<int32_t> row2 = {}, std::optional<int32_t> col2 = {});
    // The selected range, top-left corner first.
    void GetSelection(int32_t& row1, int32_t& col1, int32_t& row2, int32_t& col2) const;
    // Rows picked in list-box selection mode.
    bool IsSelected(int32_t row) const;
    void IsSelected(int32_t row, bool selected);
    // Selected rows: the picked rows in list-box mode, otherwise the rows of the selected range.
    int32_t SelectedRows() const;
    int32_t SelectedRow(int32_t index) const;
    // Scrolls so that the cell is in view.
    void ShowCell(int32_t row, int32_t col);
    int32_t TopRow() const { return topRow_; }
    void TopRow(int32_t row);
    int32_t LeftCol() const { return leftCol_; }
    void LeftCol(int32_t col);
    int32_t BottomRow() const;
    int32_t RightCol() const;
    // The selection as text: cells joined with the column separator, rows with the row separator
    // (ClipSeparators: its first character separates columns, its second rows; TAB and CR by
    // default). Setting it fills the selection from such text.
    std::string Clip() const;
    void Clip(std::string_view text);
    const std::string& ClipSeparators() const { return clipSeparators_; }
    void ClipSeparators(std::string separators);

    // ---- columns -------------------------------------------------------------------------------
    const std::string& ColKey(int32_t col) const;
    void ColKey(int32_t col, std::string key);
    // The column with that key (exact comparison), -1 when none.
    int32_t ColIndex(std::string_view key) const;
    DataTypeSettings ColDataType(int32_t col) const;
    void ColDataType(int32_t col, DataTypeSettings type);
    // The format (as the runtime's Format takes it) the column's data cells are shown with: their
    // flexcpTextDisplay, printed text and AutoSize width; the cell text itself is kept.
    const std::string& ColFormat(int32_t col) const;
    void ColFormat(int32_t col, std::string format);
    const std::string& ColEditMask(int32_t col) const;
    void ColEditMask(int32_t col, std::string mask);
    AlignmentSettings ColAlignment(int32_t col) const;
    void ColAlignment(int32_t col, AlignmentSettings alignment);
    // The alignment of the column's fixed cells; follows ColAlignment until set.
    AlignmentSettings FixedAlignment(int32_t col) const;
    void FixedAlignment(int32_t col, AlignmentSettings alignment);
    // Width in twips; -1 sets the default width back.
    int32_t ColWidth(int32_t col) const;
    void ColWidth(int32_t col, int32_t width);
    bool ColHidden(int32_t col) const;
    void ColHidden(int32_t col, bool hidden);
    // The column's drop-down list (ComboList.h): items separated by "|"; a "#key;text" item carries
    // a key (the cell holds the key and shows the text); "..." asks for a cell button instead. The
    // editor takes typed text as typed, beside the items it offers.
    const std::string& ColComboList(int32_t col) const;
    void ColComboList(int32_t col, std::string list);
    runtime::Variant ColData(int32_t col) const;
    void ColData(int32_t col, runtime::Variant data);
    SortSettings ColSort(int32_t col) const;
    void ColSort(int32_t col, SortSettings sort);
    // Left edge of the column in twips from the grid's left edge, as scrolled.
    int32_t ColPos(int32_t col) const;
    // The drop-down list for editing (a host sets it in BeforeEdit for the cell about to be
    // edited); while it is empty, the column's ColComboList serves. In the editor F4 or Alt+Down
    // drops the list down (ComboDropDown), Up and Down choose an item, Enter closes it up
    // (ComboCloseUp, which may let the edit finish) and Esc closes it without finishing; a list of
    // "..." has a cell button instead, which F4 presses (CellButtonClick).
    const std::string& ComboList() const { return comboList_; }
    void ComboList(std::string list) { comboList_ = std::move(list); }

    // ---- rows ----------------------------------------------------------------------------------
    // Height in twips: the row's own, or the default height of the grid's font (RowHeightMin at the
    // least). Setting -1 returns the row to the default.
    int32_t RowHeight(int32_t row) const;
    void RowHeight(int32_t row, int32_t height);
    int32_t RowHeightMin() const { return rowHeightMin_; }
    void RowHeightMin(int32_t height);
    int32_t RowHeightMax() const { return rowHeightMax_; }
    void RowHeightMax(int32_t height);
    bool RowHidden(int32_t row) const;
    void RowHidden(int32_t row, bool hidden);
    int16_t RowOutlineLevel(int32_t row) const;
    void RowOutlineLevel(int32_t row, int32_t level);
    bool IsSubtotal(int32_t row) const;
    void IsSubtotal(int32_t row, bool subtotal);
    CollapsedSettings IsCollapsed(int32_t row) const;
    void IsCollapsed(int32_t row, CollapsedSettings state);
    runtime::Variant RowData(int32_t row) const;
    void RowData(int32_t row, runtime::Variant data);
    // Row data made when it is read: a row given a key reads as what the maker makes of the key, each time
    // it is read. A grid that shows a row for each of many objects (the XML viewer's attribute nodes)
    // keeps a key a row instead of an object a row. Writing the row's RowData replaces its key; without a
    // maker a keyed row reads as Empty. Keys above RowDataSlot::MaxKey are refused (380).
    using RowDataMaker = std::function<runtime::Variant(uint64_t key)>;
    void RowDataSource(RowDataMaker maker) { rowDataMaker_ = std::move(maker); }
    void RowDataKey(int32_t row, uint64_t key);
    // Top edge of the row in twips from the grid's top edge, as scrolled.
    int32_t RowPos(int32_t row) const;

    // ---- offsets for drawing and scrolling a large grid ---------------------------------------------
    // Offsets in twips from the top edge of row 0 (the left edge of column 0), not scrolled; hidden
    // rows and columns take no room. Each answer costs O(log n) however the sizes differ, so a view
    // can scroll a million rows of different heights.
    // Where the row starts: the total height of the rows before it; RowStart(Rows()) is the height
    // of all the rows. Error 381 outside 0 to Rows.
    int64_t RowStart(int32_t row) const;
    // The row whose span holds the offset (the first visible one at or after it), -1 for a negative
    // offset or one at or past the end of the last row.
    int32_t RowAtOffset(int64_t offset) const;
    // The same across the columns.
    int64_t ColStart(int32_t col) const;
    int32_t ColAtOffset(int64_t offset) const;

    // ---- adding and removing rows ----------------------------------------------------------------
    // Inserts a row at `row` (Rows appends, the default), its cells from `item` split at TABs
    // starting at column 0. Error 381 for a row outside 0 to Rows.
    void AddItem(std::string_view item, std::optional<int32_t> row = {});
    // Removes the row (the last one when omitted).
    void RemoveItem(std::optional<int32_t> row = {});

    // ---- look and behaviour: kept and reported ----------------------------------------------------
    // Made from the grid's property table (GridProperties.def), which gives each its starting value and
    // what its Let takes: colours are OLE colours &H00BBGGRR or system colours &H800000xx, kept as given,
    // and settings stay within their enumeration; a value outside fails with 380.
#define GRID_LOOK(Name, Type, Access, Dispid, Control, Stored, Default, Check) \
    Type Name() const { return look_.Name; } \
    void Name(Type value);
#define GRID_LOOK_BY_HAND(Name, Type, Access, Dispid, Control, Stored, Default) \
    Type Name() const { return look_.Name; }
#include "platform/flexgrid/GridProperties.def"
    // Width of grid lines in pixels (1 to 10, or 0).
    void GridLineWidth(int32_t width);
    // Turning drawing back on tells the views that everything may have changed meanwhile.
    void Redraw(RedrawSettings setting);
    void ExplorerBar(ExplorerBarSettings setting);
    // The column that shows the outline tree, one of the grid's columns.
    void OutlineCol(int32_t col);
    void MousePointer(MousePointerSettings pointer);

    // The grid's font. Font() hands out the grid's own font object; Font(font) shares the given one.
    // Sizes above MaxFontSize points and widths above MaxFontWidth pixels are refused (380).
    static constexpr double MaxFontSize = 2048;
    static constexpr int32_t MaxFontWidth = 1000;
    runtime::StdFontPtr Font() const { return font_; }
    void Font(runtime::StdFontPtr font);
    std::string FontName() const { return font_->Name(); }
    void FontName(std::string name);
    float FontSize() const { return static_cast<float>(font_->Size()); }
    void FontSize(double points);
    bool FontBold() const { return font_->Bold(); }
    void FontBold(bool bold) { font_->Bold(bold); }
    bool FontItalic() const { return font_->Italic(); }
    void FontItalic(bool italic) { font_->Italic(italic); }
    bool FontUnderline() const { return font_->Underline(); }
    void FontUnderline(bool underline) { font_->Underline(underline); }
    bool FontStrikethru() const { return font_->Strikethrough(); }
    void FontStrikethru(bool strikethru) { font_->Strikethrough(strikethru); }

    // Members by dispatch identifier, for hosts that set them by number: the properties with
    // identifiers 0 to 211 that this class has (for example 84 GridLineWidth, 191 BackColorFrozen,
    // 192 ForeColorFrozen, 3 to 6 the font flags). Error 438 for an identifier it does not have.
    runtime::Variant Property(int32_t dispid) const;
    void Property(int32_t dispid, const runtime::Variant& value);

    // ---- text metrics ----------------------------------------------------------------------------
    const TextMetrics& Metrics() const { return *metrics_; }
    void Metrics(std::shared_ptr<const TextMetrics> metrics);

    // ---- geometry (twips) ------------------------------------------------------------------------
    int32_t CellLeft() const;
    int32_t CellTop() const;
    int32_t CellWidth() const;
    int32_t CellHeight() const;
    // The grid's area inside its border, less the scroll bars that show.
    int32_t ClientWidth() const;
    int32_t ClientHeight() const;
    // The cell under the last mouse position, -1 outside the cells.
    int32_t MouseRow() const { return mouseRow_; }
    int32_t MouseCol() const { return mouseCol_; }
    // The row and column under a point (twips from the grid's top-left corner), -1 outside.
    std::pair<int32_t, int32_t> HitTest(float x, float y) const;
    // The middle of a cell, for input aimed at it; error 381 when the cell is not in view.
    std::pair<float, float> CellCenter(int32_t row, int32_t col) const;
    // The width of the grid's border on each side (0 without one).
    int32_t BorderTwips() const { return BorderWidth(); }
    // The room a row or column takes on screen, in twips: 0 when hidden; with ExtendLastCol the last
    // column reaches the right edge of the client area. Paint and HitTest agree on these: a view
    // places row `r` from RowPos(r) for ShownRowHeight(r) twips. Error 381 for a bad index.
    int32_t ShownRowHeight(int32_t row) const;
    int32_t ShownColWidth(int32_t col) const;
    // The TopRow (LeftCol) that shows the last row (column) at the bottom (right) edge: the end of a
    // scroll bar. The first scrollable row (column) when everything fits.
    int32_t LastTopRow() const;
    int32_t LastLeftCol() const;
    // The width of the node button at the left of the outline column, which a click toggles.
    static constexpr int32_t OutlineButtonTwips = 16 * 15;

    // ---- what a view paints and the printer prints -------------------------------------------------
    // How the cell looks and reads (see CellLook); 381 outside the grid.
    CellLook CellLookAt(int32_t row, int32_t col) const;
    // The font the cell shows, which the open editor takes too; 381 outside the grid.
    FontValue CellFontAt(int32_t row, int32_t col) const { CheckCell(row, col); return CellFont(row, col); }
    // The item of the drop-down list chosen in the open editor (-1: none) and whether the list is down.
    int32_t EditComboIndex() const { return editWindow_ != 0 ? editor_.ComboIndex : -1; }
    bool EditComboDropped() const { return editWindow_ != 0 && editor_.Dropped; }
    // The drop-down list the open editor offers (ComboList, else the column's), empty when none.
    std::string EditList() const { return editWindow_ != 0 ? EditComboList() : std::string(); }

    // ---- sorting, outline, subtotals, find ---------------------------------------------------------
    // The outline tree: a row whose IsSubtotal is True is a node over the rows after it up to the
    // next node row of the same or a lower RowOutlineLevel; other rows are leaves. With
    // SubtotalPosition flexSTBelow the nodes close their rows instead: a node is over the rows
    // before it, and Subtotal puts its rows under their groups. The default is flexSTAbove.
    // Sorts the scrollable rows by the columns Col to ColSel (left to right); within an outline
    // only rows between two node rows are sorted among themselves, so subtotals keep their place.
    void Sort(SortSettings setting);
    // Shows the outline up to `level`: nodes at that level and deeper collapse, shallower ones
    // expand; -1 expands every node.
    void Outline(int16_t level);
    // The node object of a row (the current row when omitted); 30002 for a fixed row.
    FlexNodePtr GetNode(std::optional<int32_t> row = {});
    // The row of a node related to the node of `row`; -1 when there is none.
    int32_t GetNodeRow(int32_t row, int32_t which) const;
    // Subtotal rows: flexSTClear removes them; a function adds a node row per group of rows with
    // equal texts in GroupOnCol (and the columns from MatchFromCol to it), totalling TotalOnCol
    // (shown with `format`), above or below the group by SubtotalPosition. The node row has the
    // outline level GroupOnCol + 1 and shows `caption` ("%s" is the group's text; "Total <text>" when
    // empty) in GroupOnCol; non-zero colours and FontBold style the row (only the total cell with
    // totalOnly). GroupOnCol -1 adds one grand total at level 0 over every row. Existing node rows
    // end groups, so calls from the outermost column inwards nest.
    void Subtotal(SubtotalSettings function, int32_t groupOnCol = 0, int32_t totalOnCol = 0, std::string_view format = {},
                  int32_t backColor = 0, int32_t foreColor = 0, bool fontBold = false, std::string_view caption = {},
                  int32_t matchFromCol = 0, bool totalOnly = false);
    // The function over the values of a range (subtotal rows not counted).
    double Aggregate(SubtotalSettings function, int32_t row1, int32_t col1, int32_t row2, int32_t col2) const;
    // The first row from `row` (at least the first data row) down whose cell text in `col`, or
    // RowData as text when col is negative, matches the item: equals it with fullMatch, starts with
    // it otherwise; letter case counts only with caseSensitive. -1 when no row matches.
    int32_t FindRow(const runtime::Variant& item, int32_t row = -1, int32_t col = -1, bool caseSensitive = true,
                    bool fullMatch = true) const;

    // ---- sizes -------------------------------------------------------------------------------------
    // Fits the widths of columns col1 to col2 to their widest text, or with AutoSizeMode
    // flexAutoSizeRowHeight the heights of the rows to their text in those columns (wrapped when
    // WordWrap is on); `equal` gives every fitted column the widest width; extraSpace is added.
    void AutoSize(int32_t col1, std::optional<int32_t> col2 = {}, bool equal = false, float extraSpace = 0);
    // Fits one row's height to its text in every column, as AutoSize does with flexAutoSizeRowHeight
    // (a double click on the row's border). A row of height 0 keeps it. Error 381 for a bad row.
    void AutoSizeRow(int32_t row);

    // ---- the cell editor -----------------------------------------------------------------------------
    // Opens the editor on the current cell: BeforeEdit (may cancel), StartEdit (may cancel).
    void EditCell();
    // 0 while no editor is open.
    int32_t EditWindow() const { return editWindow_; }
    std::string EditText() const;
    void EditText(std::string_view text);
    int32_t EditSelStart() const;
    void EditSelStart(int32_t start);
    int32_t EditSelLength() const;
    void EditSelLength(int32_t length);
    std::string EditSelText() const;
    // Replaces the selected text (the caret, when nothing is selected) with `text`, as far as
    // EditMaxLength lets it; the caret follows the new text; ChangeEdit when the text changed.
    void EditSelText(std::string_view text);
    // Puts the caret at a character position; with `extend` the selection runs from where it was
    // anchored to there, as Shift and a drag of the mouse select in a text field.
    void EditCaret(int32_t position, bool extend);
    // Whether the caret stands at the start of the selection (the person selected leftwards).
    bool EditCaretAtStart() const { return editWindow_ != 0 && editor_.CaretAtStart; }
    // Chooses an item of the dropped-down list, as a click on it does: the editor takes the item's
    // key (or text), the list closes up (ComboCloseUp) and, unless the handler says no, the edit ends.
    void EditComboPick(int32_t index);
    // Cancel False commits: ValidateEdit may refuse (the editor then stays open and Cancel comes
    // back True); otherwise the cell takes the text and AfterEdit is raised. Cancel True discards.
    void FinishEditing(bool& cancel);
    void FinishEditing();

    // ---- the selection border, dragging, files, lists ----------------------------------------------
    // A border of a colour around the selection: widths in pixels of the outer left, top, right and
    // bottom edges and of the inner vertical and horizontal lines; -1 leaves a width as it was.
    void CellBorder(int32_t color, int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t vertical,
                    int32_t horizontal);
    struct Border {
        int32_t Color = 0;
        int32_t Left = 0, Top = 0, Right = 0, Bottom = 0, Vertical = 0, Horizontal = 0;
        friend bool operator==(const Border&, const Border&) = default;
    };
    // The border a cell carries (all widths 0 when none).
    Border CellBorderAt(int32_t row, int32_t col) const;
    // Starts a drag of the selection: OLEStartDrag, OLESetCustomDataObject, OLECompleteDrag.
    void OLEDrag();
    // The drop-down list text (ComboList.h) of the recordset's records from the current one to the
    // end: each item shows the fields named in fieldList (comma-separated; "*" for all) and, with a
    // key field, carries that field's value as its key. Separators inside values are escaped.
    std::string BuildComboList(ado::Recordset& recordset, std::string_view fieldList, std::string_view keyField = {});
    // Writes or reads the grid in its own file format (GridFile.h).
    void SaveGrid(const std::string& fileName, SaveLoadSettings saveWhat, bool fixedCells = false);
    void LoadGrid(const std::string& fileName, SaveLoadSettings loadWhat, bool fixedCells = false);

    // ---- the person's input ------------------------------------------------------------------------
    // What a person does with mouse and keyboard, with the events in the order a real grid raises
    // them and the grid's own reactions. X and Y are twips from the grid's top-left corner.
    void UserMouseMove(float x, float y, int16_t button = 0, int16_t shift = 0);
    void UserMouseDown(float x, float y, int16_t button = flexLeftButton, int16_t shift = 0);
    void UserMouseUp(float x, float y, int16_t button = flexLeftButton, int16_t shift = 0);
    void UserClick(float x, float y, int16_t button = flexLeftButton, int16_t shift = 0);
    // A double click: the click of the first press, then UserDoubleClickPress.
    void UserDblClick(float x, float y, int16_t shift = 0);
    // The second press and release of a double click, whose first press was a click: DblClick (which
    // may open the editor), then MouseUp. A screen that sees the first click on its own raises this.
    void UserDoubleClickPress(float x, float y, int16_t shift = 0);
    void UserKeyDown(int16_t keyCode, int16_t shift = 0);
    void UserKeyPress(int16_t keyAscii);
    void UserKeyUp(int16_t keyCode, int16_t shift = 0);
    // A key pressed and released: KeyDown, KeyPress (for a character key), KeyUp.
    void UserKey(int16_t keyCode, int16_t shift = 0);
    // Types text: a key per character.
    void UserType(std::string_view text);
    // A drop of a data object at a point: OLEDragOver, then OLEDragDrop (with OLEDropMode manual);
    // with OLEDropMode automatic the data's text fills the cells from the one under the point.
    // Nothing happens with OLEDropMode none.
    void UserOLEDrop(FlexDataObjectPtr data, float x, float y, int16_t button = flexLeftButton, int16_t shift = 0);

private:
    friend class FlexNode;
    friend class GridFile;

    struct RowRecord {
        CellRow Cells;                // none until a cell is written, then the row's columns
        RowDataSlot Data;
        int32_t Height = -1;          // -1: the default height
        int16_t OutlineLevel = 0;
        uint8_t Collapsed = 0;
        // One byte for the three flags keeps a row record at 24 bytes.
        bool Hidden : 1 = false;
        bool Subtotal : 1 = false;
        bool Selected : 1 = false;
    };
    static_assert(sizeof(RowRecord) <= 24);
    using RowRecords = std::vector<RowRecord, HugePageAllocator<RowRecord>>;
    // What the widths AutoSize keeps in a column's cells were measured with; when any of it differs at
    // the next fit, the column's kept widths are forgotten first.
    struct MeasureBasis {
        FontValue GridFont;           // with the grid's FontWidth
        std::shared_ptr<const TextMetrics> Metrics;
        std::string Format;
        std::string KeyedList;        // the combo list when it shows keys' texts, else empty
        friend bool operator==(const MeasureBasis&, const MeasureBasis&) = default;
    };
    struct ColRecord {
        std::string Key;
        std::string Format;
        std::string EditMask;
        std::string ComboList;
        runtime::Variant Data;
        int32_t Width = -1;           // -1: the default width
        int32_t DataType = flexDTEmpty;
        int32_t Alignment = flexAlignGeneral;
        int32_t FixedAlignment = -1;  // -1: follows Alignment
        int32_t Sort = flexSortNone;
        bool Hidden = false;
        std::optional<MeasureBasis> Measured;  // none: no widths kept yet
    };
    static constexpr int32_t SystemColor(uint32_t index) { return static_cast<int32_t>(0x80000000u | index); }
    // The look and behaviour settings, each starting at its value in the property table.
    struct Look {
#define GRID_LOOK(Name, Type, Access, Dispid, Control, Stored, Default, Check) Type Name = Default;
#include "platform/flexgrid/GridProperties.def"
    };
    struct Editor {
        int32_t Row = 0, Col = 0;
        std::u32string Text;          // counted in characters
        int32_t SelStart = 0, SelLength = 0;
        bool CaretAtStart = false;    // the caret at SelStart, the selection anchored at its end
        bool Dropped = false;         // the drop-down list is open
        int32_t ComboIndex = -1;      // the list item chosen
    };

    // One direction of the grid (rows or columns) for positions and scrolling.
    struct Axis {
        int32_t Count, FixedEnd, First;
        const SizeTree& Sizes;
        int32_t DefaultSize;
        int64_t Start(int32_t index) const { return Sizes.Start(index, DefaultSize); }
        int32_t Pos(int32_t index) const;
        int32_t Last(int32_t client) const;
        int32_t At(float offset) const;
        bool Exceeds(int32_t limit) const;
        int32_t ScrolledTo(int32_t index, int32_t client) const;
        int32_t FirstShowing(int64_t end, int32_t client) const;
        int32_t LastFirst(int32_t client) const;
    };
    Axis RowAxis() const;
    Axis ColAxis() const;
    // The running totals of the row heights and column widths, built again after a bulk change.
    const SizeTree& RowSizes() const;
    const SizeTree& ColSizes() const;
    void RowSizeChanged(int32_t row);
    void ColSizeChanged(int32_t col);
    int32_t BorderWidth() const;

    // index checks (381)
    void CheckRow(int32_t row) const;
    void CheckCol(int32_t col) const;
    void CheckCell(int32_t row, int32_t col) const { CheckRow(row); CheckCol(col); }
    // The cells between two corners given in any order, both checked, with the top-left one first.
    struct CellRange {
        int32_t Top, Left, Bottom, Right;
    };
    CellRange CheckedRange(int32_t row1, int32_t col1, int32_t row2, int32_t col2) const;
    std::optional<GridCell> FindCell(int32_t row, int32_t col) const;
    // The row's cells, at least up to `col`: a row grows to the grid's columns in one step, and the cells
    // that grow it get room from `from` on (the columns about to be written).
    CellRow& CellsUpTo(int32_t row, int32_t col, int32_t from);
    const CellStyle& StyleAt(int32_t row, int32_t col) const;
    // What a written data cell shows, and in a column of which format (see TextMatrix).
    struct ShownText {
        std::string_view Text, Format;
    };
    void SetText(int32_t row, int32_t col, std::string_view text, bool raiseChanged = true,
                 const ShownText* shown = nullptr);
    // Keeps the width of what a data cell just written shows, measured as the next fit measures it, while
    // the column shows the text formatted in the format the caller worked it out with.
    void KeepShownWidth(CellRow& cells, int32_t row, int32_t col, const ShownText& shown);
    void ApplyStyle(CellPropertySettings setting, int32_t row1, int32_t col1, int32_t row2, int32_t col2,
                    const runtime::Variant& value);
    // Changes the styles of the cells top..bottom, left..right: change(style, grid font) edits a
    // copy of each distinct style in the range once.
    template <class Change>
    void ChangeStyles(int32_t top, int32_t left, int32_t bottom, int32_t right, const Change& change);
    void ChangeColor(CellPropertySettings setting, int32_t top, int32_t left, int32_t bottom, int32_t right,
                     std::optional<int32_t> color);
    runtime::Variant ReadCell(CellPropertySettings setting, int32_t row, int32_t col) const;
    // The cell's own alignment, else its column's (the fixed alignment in the fixed rows); may be general.
    int32_t CellAlignment(int32_t row, int32_t col) const;
    FontValue GridFont() const { return FontValue::From(*font_); }
    FontValue CellFont(int32_t row, int32_t col) const;
    int32_t DefaultRowHeight() const;
    int32_t DefaultColWidth() const;
    int32_t VisibleRowHeight(int32_t row) const;
    int32_t VisibleColWidth(int32_t col) const;
    std::string DisplayText(int32_t row, int32_t col) const;
    // Forgets the widths kept in the cells of columns left to right whose measuring basis has changed.
    void CheckMeasureBasis(int32_t left, int32_t right);
    void ClampCursorAndScroll();
    void MoveCursor(int32_t row, int32_t col, bool extendSelection, bool byUser);
    void SetSelection(int32_t rowSel, int32_t colSel, bool raise);
    void InsertRows(int32_t at, int32_t count);
    void EraseRows(int32_t from, int32_t count);
    // outline
    bool NodesBelow() const;
    std::pair<int32_t, int32_t> NodeSpan(int32_t row) const;
    std::vector<int32_t> ItemsIn(int32_t first, int32_t end) const;
    int32_t ParentNode(int32_t row) const;
    std::vector<int32_t> Siblings(int32_t row) const;  // the children of the row's parent, in order
    std::vector<int32_t> ChildrenOf(int32_t row) const;
    void MoveNode(int32_t row, int32_t moveTo, int32_t relativeRow);
    void MoveRowBlock(int32_t from, int32_t end, int32_t to);
    void SortNodeChildren(int32_t row, int32_t order);
    void SetCollapsed(int32_t row, int32_t state);
    void ApplyOutlineVisibility(int32_t nodeRow);
    // Reorders rows [first, first + order.size()): new row first + i is old row order[i].
    void PermuteRows(int32_t first, const std::vector<int32_t>& order);
    // Tell the views what changed (see GridObserver); nothing while Redraw is off.
    void ChangedCells(int32_t row1, int32_t col1, int32_t row2, int32_t col2) {
        if (views_.empty() || look_.Redraw == flexRDNone) return;
        for (GridObserver* view : views_) view->CellsChanged(row1, col1, row2, col2);
    }
    void ChangedRows(int32_t row) {
        if (views_.empty() || look_.Redraw == flexRDNone) return;
        for (GridObserver* view : views_) view->RowsChanged(row);
    }
    void ChangedCols(int32_t col) {
        if (views_.empty() || look_.Redraw == flexRDNone) return;
        for (GridObserver* view : views_) view->ColsChanged(col);
    }
    void ChangedPlace() {
        if (views_.empty() || look_.Redraw == flexRDNone) return;
        for (GridObserver* view : views_) view->PlaceChanged();
    }
    // Keeps node objects, borders and the editor on their rows and has the row offsets built again:
    // newIndex(old) is -1 for a removed row.
    void RemapRows(const std::function<int32_t(int32_t)>& newIndex);
    void SortRange(int32_t row1, int32_t row2, int32_t col1, int32_t col2, int32_t setting);
    void SortRows(std::vector<int32_t>& rows, int32_t col1, int32_t col2, int32_t setting);
    void ScrollIntoView(int32_t row, int32_t col);
    void CloseEditor();
    bool IsEditable() const { return look_.Editable != flexEDNone; }
    void EditorKey(int16_t& keyCode, int16_t shift);
    void EditorChar(int16_t keyAscii);
    bool ComboKey(int16_t keyCode, int16_t shift);
    void CloseComboList(bool finish);
    std::string EditComboList() const;
    void ToggleNodeAt(int32_t row);

    // Raises an event on every sink (EventSinks.h): no reference into rows_ or cols_ may be held across it.
    template <class Fn>
    void Raise(Fn fn) { sinks_.Raise(fn); }

    class Measurer;
    // The height the row's text in columns left to right needs, margins and extra space added.
    int32_t FittedRowHeight(int32_t row, int32_t left, int32_t right, double extra, Measurer& measure) const;
    int32_t WithinRowHeightLimits(int32_t height) const;

    static int32_t NextHandle();

    RowRecords rows_;
    std::vector<ColRecord> cols_;
    RowDataMaker rowDataMaker_;
    mutable SizeTree rowSizes_, colSizes_;  // invalidated by any change of several rows or columns
    CellStyleTable styles_;
    std::vector<std::pair<std::pair<int32_t, int32_t>, Border>> borders_;
    Look look_;
    runtime::StdFontPtr font_;
    std::shared_ptr<const TextMetrics> metrics_;
    EventSinks<FlexGridEvents> sinks_;
    std::vector<GridObserver*> views_;
    std::vector<std::weak_ptr<FlexNode>> nodes_;  // node objects handed out, kept on their rows
    std::shared_ptr<const bool> alive_ = std::make_shared<const bool>(true);
    std::string clipSeparators_ = "\t\r";
    std::string comboList_;
    int32_t fixedRows_ = 1, fixedCols_ = 1, frozenRows_ = 0, frozenCols_ = 0;
    int32_t row_ = 1, col_ = 1, rowSel_ = 1, colSel_ = 1;
    int32_t topRow_ = 1, leftCol_ = 1;
    int32_t rowHeightMin_ = 0, rowHeightMax_ = 0;
    int32_t mouseRow_ = -1, mouseCol_ = -1;
    int32_t hwnd_;
    int32_t left_ = 0, top_ = 0, width_ = 4800, height_ = 3600;
    int32_t refreshCount_ = 0;
    int32_t editWindow_ = 0;
    Editor editor_;
    bool hasFocus_ = false, enabled_ = true, visible_ = true;
    FlexGridHost* host_ = nullptr;
    std::string toolTipText_;
    bool mouseDownOnCell_ = false;
};

using FlexGridPtr = std::shared_ptr<FlexGrid>;

}  // namespace orvex::flexgrid
