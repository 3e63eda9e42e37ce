#pragma once
#include <array>
#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "datagrid/DataGridEnums.h"
#include "datagrid/DataGridEvents.h"
#include "datagrid/FieldWriter.h"
#include "datagrid/__DataGrid.h"
#include "datagrid/modules/clsGridRowResizer.h"
#include "platform/ado/Recordset.h"
#include "platform/flexgrid/EventSinks.h"
#include "platform/flexgrid/FlexGrid.h"
#include "platform/flexgrid/FlexGridControl.h"
#include "platform/flexgrid/FlexNode.h"
#include "platform/forms/UserControl.h"
#include "platform/runtime/Collection.h"
#include "platform/runtime/StdFont.h"
#include "platform/runtime/StdPicture.h"
#include "platform/runtime/Variant.h"
#include "platform/xml/DOMDocument.h"
#include "platform/suite/DatabaseQuery.h"
#include "platform/suite/GridPrinter.h"
#include "platform/suite/StoredProcedureCommand.h"

namespace orvex::datagrid {

// How the control's forwarding setters take a value: numbers and settings by value, anything else by
// reference.
template <class Type>
using PropertyValue = std::conditional_t<std::is_scalar_v<Type>, Type, const Type&>;

// The suite's standard grid for database screens: a control that a host places on its forms, wrapping
// one child grid that always fills the control's area. It colours rows by outline level from the user's
// colour scheme, marks protected and dead cells by colour and refuses editing there, and passes its
// properties through to the grid, signalling the changes the host stores with its form.
//
// Failures reach the caller as runtime::Error with the grid's or the runtime's number and text; what a
// method did before the failure stays done.
class DataGrid : public forms::UserControl {
public:
    // The class name hosts create the control by.
    static constexpr const char* ClassName = "ORVEXDataGrid.DataGrid";
    // The size of a newly placed control, in twips.
    static constexpr int32_t InitialWidth = 4800;
    static constexpr int32_t InitialHeight = 3600;

    // Places a new control on a container (a host form). The life cycle runs as the hosting layer
    // drives it: Initialize at once, then InitProperties or ReadProperties. A failing Initialize (a
    // stored colour that is no number, or a measuring grid that cannot be created) fails the creation
    // with that error.
    DataGrid(forms::ControlContainer& container, std::string name);
    ~DataGrid() override;

    // ---- events ----------------------------------------------------------------------------------
    // Attaches a sink; every attached sink hears every event, in the order attached, by the rule of
    // flexgrid/EventSinks.h: a handler may change the control, reload it, attach or detach sinks or
    // destroy a sink inside any event; a sink detached during an event is not called again in it, one
    // attached during an event hears from the next one. The control does not own the sink: Unadvise it
    // before it goes, or attach it with Advise(sink&), whose connection detaches it when it goes.
    using Connection = flexgrid::EventSinks<__DataGrid>::Connection;
    void Advise(__DataGrid* sink);
    Connection Advise(__DataGrid& sink);
    void Unadvise(__DataGrid* sink);

    // ---- life cycle --------------------------------------------------------------------------------
    // Registers the class name with the forms layer, so hosts can create the control by name; done before
    // main runs in every program linked with the control (shared or static), and harmless when called again.
    static void Register();

    void Initialize() override;
    void InitProperties() override;
    void Resize() override;
    void Terminate() override;

    void SetFocus();
    void Refresh();

    // ---- cell protection and editing rules -----------------------------------------------------------
    void ProtectGrid();
    void ProtectCol(int32_t Col);
    void ProtectRow(int32_t Row);
    bool IsCellEditable(int32_t Row, int32_t Col);
    void DefaultBooleans(int32_t Row);
    void SetCheckBox(int32_t Row, int32_t Col, const runtime::Variant& TestValue,
                     const runtime::Variant& PositiveValue = runtime::Variant("Y"));
    void SetDate(int32_t Row, int32_t Col, int32_t InputDate, const std::string& InputFormat = "####/##/##");
    void DisplayErrorMessage(int32_t Row, int32_t Col, const std::string& ErrorMsg = "",
                             const std::string& MessageType = "Error");

    // ---- columns, headers and control sizing -------------------------------------------------------
    void AutoSize(int32_t Col1 = -1, int32_t Col2 = -1, bool Equal = false, float ExtraSpace = 0);
    void AutoSizeGridWidth();
    void AutoSizeGridHeight(int32_t MaxRows);
    void AutoSizeGrid(int32_t MaxRows);
    void SetColKeys(const runtime::Variant& NewKeys);
    void SetColWidths(const runtime::Variant& NewWidths);
    void SetHeaderCaptions(const runtime::Variant& Captions, bool AutoResizeColumns = true);
    void SetHeaderFontBold(bool NewFontBold);
    void AddColumn(const std::string& ColKey, DataTypeSettings ColDataType = flexDTString,
                   AlignmentSettings ColAlignment = flexAlignLeftCenter, const std::string& Header = "", int16_t ColWidth = 0,
                   bool ColHidden = false);

    // ---- rows and outline ----------------------------------------------------------------------------
    // A negative Row appends.
    void AddItem(const std::string& Item, int32_t Row = -1);
    void AddRow(const std::string& GridText, int16_t RowOutlineLevel, bool IsSubtotal, int32_t Row = -1,
                const runtime::StdPicturePtr& PrmImage = nullptr);
    void AddRowArray(const runtime::Variant& Items);
    void AddRowCollection(const runtime::Collection& Items);
    void RemoveItem(int32_t Row);
    void RemoveItems(int32_t FromRow, int32_t ToRow);
    // True when the row was removed; Empty when it holds a stored record and was only hidden.
    runtime::Variant DeleteRow(int32_t Row, const std::string& ColKeyOldRecord = "OLDRCD");
    void SetRowsVisible(int32_t FromRow, int32_t ToRow, bool NewVisible);
    void SetColumnsVisible(int32_t FromCol, int32_t ToCol, bool NewVisible);
    void SetSubtotal(bool NewSubtotalValue, const runtime::Variant& OutlineLevel = runtime::Variant(int16_t{0}));
    void SortOutline(SortSettings SortOrder);
    void AdjustRowHeight(int32_t Row, int32_t Col);
    void AdjustRowHeights(int32_t Col);
    void Outline(int16_t Level);
    void OLEDrag();
    flexgrid::FlexNodePtr GetNode(int32_t Row);
    int32_t GetNodeRow(int32_t Row, int32_t Which);
    void Subtotal(SubtotalSettings SubtotalSetting, int32_t GroupOnCol = 0, int32_t TotalOnCol = 0,
                  const std::string& FormatString = "", int32_t BackColor = 0, int32_t ForeColor = 0,
                  bool FontBold = false, const std::string& Caption = "", int32_t MatchFromCol = 0,
                  bool TotalOnly = false);
    double Aggregate(SubtotalSettings SubtotalSetting, int32_t Row1, int32_t Col1, int32_t Row2, int32_t Col2);
    void FinishEditing(bool& Cancel);

    // ---- properties --------------------------------------------------------------------------------
    // A Get reads the grid (or the control's state) every time; a Let writes through at once and, for the
    // properties stored with the host form, signals the change.
    const flexgrid::FlexGridPtr& Grid() const { return grd; }

    bool LoadAlternateRows() const { return loadAlternateRows_; }
    void LoadAlternateRows(bool value);
    const std::string& RecordSource() const { return recordSource_; }
    void RecordSource(const std::string& value);
    LoadFieldsSettings LoadFields() const { return loadFields_; }
    void LoadFields(LoadFieldsSettings value);
    bool HasHyperlink() const { return hasHyperlink_; }

    int32_t ColIndex(const std::string& ColKey) const;
    // Reading Editable is not a plain read: it also sets TabBehavior through the control's own Let, to
    // cells while the grid is editable and to controls while it is not, so that Tab moves from cell to cell
    // in a grid the person can edit and on to the next control in one they cannot. Every read therefore
    // writes the grid's TabBehavior and signals "TabBehavior" to the host (and fails when that write
    // fails); code that only wants the value, as the stored form does, reads the child grid's Editable.
    // Writing Editable only forwards and signals; it leaves TabBehavior alone.
    EditableSettings Editable();
    void Editable(EditableSettings value);
    // The control's own enabled state; at run time the child grid follows it.
    bool Enabled() const;
    void Enabled(bool value) override;

    // The single-cell form unless both Row2 and Col2 are above 0.
    runtime::Variant Cell(CellPropertySettings Setting, int32_t Row1, int32_t Col1, int32_t Row2 = 0,
                          int32_t Col2 = 0) const;
    // Let: the single-cell form when Row2 <= Row1 and Col2 <= Col1, else the range form as given. Only a
    // Variant chooses the four-argument Let: a number in its place is the Get's Row2.
    template <std::same_as<runtime::Variant> Value>
    void Cell(CellPropertySettings Setting, int32_t Row1, int32_t Col1, const Value& value) {
        Cell(Setting, Row1, Col1, 0, 0, value);
    }
    void Cell(CellPropertySettings Setting, int32_t Row1, int32_t Col1, int32_t Row2, int32_t Col2,
              const runtime::Variant& value);
    // Set: an object stored by reference; the form chosen as for the Get.
    void Cell(CellPropertySettings Setting, int32_t Row1, int32_t Col1, const runtime::ObjectPtr& value);
    void Cell(CellPropertySettings Setting, int32_t Row1, int32_t Col1, int32_t Row2, int32_t Col2,
              const runtime::ObjectPtr& value);
    runtime::Variant CellData(int32_t Row, int32_t Col) const;
    void CellData(int32_t Row, int32_t Col, const runtime::Variant& value);

    int32_t Rows() const;
    void Rows(int32_t value);
    // The grid's font object; setting it gives grid and control the same object.
    runtime::StdFontPtr Font() const;
    void Font(runtime::StdFontPtr value) override;
    // True when the row's height is 0, as DeleteRow leaves a stored record.
    bool IsDeletedRow(int32_t Row) const;
    // A Variant of subtype Long.
    runtime::Variant SelectedRow(int32_t Index) const;
    int32_t BackColorOdd() const;
    int32_t BackColorEven() const;
    int32_t BackColorDead() const;
    int32_t ForeColorProtected() const;
    int32_t ForeColorUnprotected() const;
    // The control's colour of an outline level (0 to 7) as a Variant of subtype Long; error 9 outside.
    runtime::Variant LevelBackColor(int16_t Index) const;
    std::string ToolTip() const;
    void ToolTip(const std::string& value);

    // ---- properties forwarded to the child grid --------------------------------------------------
    // Made from the grid's property table (GridProperties.def): a Get reads the grid's member of the same
    // name, a Let writes it and, for the properties the table marks so, signals the change.
#define DATAGRID_PARAMS_None(...) (__VA_ARGS__)
#define DATAGRID_PARAMS_Col(...) (int32_t Col __VA_OPT__(, ) __VA_ARGS__)
#define DATAGRID_PARAMS_Row(...) (int32_t Row __VA_OPT__(, ) __VA_ARGS__)
#define DATAGRID_PARAMS_Cell(...) (int32_t Row, int32_t Col __VA_OPT__(, ) __VA_ARGS__)
#define DATAGRID_ARGS_None(...) (__VA_ARGS__)
#define DATAGRID_ARGS_Col(...) (Col __VA_OPT__(, ) __VA_ARGS__)
#define DATAGRID_ARGS_Row(...) (Row __VA_OPT__(, ) __VA_ARGS__)
#define DATAGRID_ARGS_Cell(...) (Row, Col __VA_OPT__(, ) __VA_ARGS__)
#define DATAGRID_GET(Name, Type, Index) \
    Type Name DATAGRID_PARAMS_##Index() const { return grd->Name DATAGRID_ARGS_##Index(); }
#define DATAGRID_LET(Name, Type, Index, Signal)                                     \
    void Name DATAGRID_PARAMS_##Index(PropertyValue<Type> value) {                 \
        grd->Name DATAGRID_ARGS_##Index(value);                                     \
        Signal                                                                      \
    }
#define DATAGRID_ReadWrite(Name, Type, Index, Signal) \
    DATAGRID_GET(Name, Type, Index) DATAGRID_LET(Name, Type, Index, Signal)
#define DATAGRID_ReadOnly(Name, Type, Index, Signal) DATAGRID_GET(Name, Type, Index)
#define DATAGRID_WriteOnly(Name, Type, Index, Signal) DATAGRID_LET(Name, Type, Index, Signal)
#define DATAGRID_Hidden(Name, Type, Access)
#define DATAGRID_Custom(Name, Type, Access)
#define DATAGRID_Forward(Name, Type, Access) DATAGRID_##Access(Name, Type, None, )
#define DATAGRID_Signal(Name, Type, Access) DATAGRID_##Access(Name, Type, None, PropertyChanged(#Name);)
#define GRID_PROPERTY(Name, Type, Access, Dispid, Control, Stored) DATAGRID_##Control(Name, Type, Access)
#define GRID_INDEXED_PROPERTY(Name, Type, Access, Index) DATAGRID_##Access(Name, Type, Index, )
#include "platform/flexgrid/GridProperties.def"
#undef DATAGRID_PARAMS_None
#undef DATAGRID_PARAMS_Col
#undef DATAGRID_PARAMS_Row
#undef DATAGRID_PARAMS_Cell
#undef DATAGRID_ARGS_None
#undef DATAGRID_ARGS_Col
#undef DATAGRID_ARGS_Row
#undef DATAGRID_ARGS_Cell
#undef DATAGRID_GET
#undef DATAGRID_LET
#undef DATAGRID_ReadWrite
#undef DATAGRID_ReadOnly
#undef DATAGRID_WriteOnly
#undef DATAGRID_Hidden
#undef DATAGRID_Custom
#undef DATAGRID_Forward
#undef DATAGRID_Signal

private:
    void LoadGridColors();
    void SetHasHyperlink(bool value) { hasHyperlink_ = value; }
    // A negative row means append at Rows.
    int32_t ResolveRowIndex(int32_t row) const;
    void RaiseRowAdded(int32_t row);
    // Appends a row of empty cells for AddRowArray and AddRowCollection to fill, and gives its index.
    // They fill the row they appended, not whatever row is current, so no other row is overwritten.
    int32_t AddEmptyRow();

    // The child grid, sited on the control's surface with an extender of its own (enabled state, tool tip).
    std::shared_ptr<flexgrid::FlexGridControl> grdControl_;
    flexgrid::FlexGridPtr grd;
    std::unique_ptr<clsGridRowResizer> RowResizer;
    flexgrid::EventSinks<__DataGrid> sinks_;
    std::string recordSource_;
    LoadFieldsSettings loadFields_ = dgLoadAsColumns;
    bool hasHyperlink_ = false;
    bool loadAlternateRows_ = false;
    std::array<int32_t, 8> LevelBackColors{};
    std::array<int32_t, 8> DefaultLevelColors{};

    // ---- Loading: the load bracket, loading methods, column set-up and field formatting ----------------
public:
    // Prepares a load: clears the data rows, hides the control, stops drawing, shows the hourglass.
    void LoadStart(bool HideGrid = true, bool ClearRows = true);
    // Loads the records (one row per record, or one block of rows per record by LoadFields) and closes
    // the recordset; an empty recordset only hides the control and stays open. True unless it raises.
    bool LoadRecordset(ado::RecordsetPtr& rsTABLE, const runtime::Variant& HeaderCaptions = runtime::Variant::Missing(),
                       const std::string& RowOutlineLevelColName = "", bool ClearRows = true);
    // Runs SQL (or, when empty, the stored RecordSource) through the database services and loads its rows.
    bool LoadSQL(const std::string& SQL = "", const runtime::Variant& Parameters = runtime::Variant::Missing(),
                 const runtime::Variant& HeaderCaptions = runtime::Variant::Missing(),
                 const std::string& RowOutlineLevelColName = "", bool ClearRows = true);
    // Runs the host's stored procedure and loads its rows; without captions, its "PrmHdr" output gives them.
    bool LoadStoredProcedure(suite::StoredProcedureCommand& cmdSP,
                             const runtime::Variant& Parameters = runtime::Variant::Missing(),
                             const runtime::Variant& HeaderCaptions = runtime::Variant::Missing(),
                             const std::string& RowOutlineLevelColName = "", bool ClearRows = true);
    // Ends a load: draws again; protects and shows the rows, or tells the person nothing was found.
    void LoadFinish(bool GiveMsgIfNoRecordFound = true, bool ProtectCells = true, bool GiveFocus = true);
    // Fills the drop-down list of a column from the rows of SQL.
    void LoadColComboList(int32_t Col, const std::string& SQL, const std::string& FieldList,
                          const std::string& KeyField);

private:
    void LoadFieldsAsColumns(ado::Recordset& rs, const std::string& RowOutlineLevelColName);
    void LoadFieldsAsRows(ado::Recordset& rs);
    // The catalog query for the column texts of the "QZT" library tables that the SQL text names; empty
    // text when it names none.
    static std::string BuildColumnTextSQL(const std::string& text);
    void SetupColumnsFromFields(ado::Recordset& rs);
    // The writers of the recordset's fields, by field index; a load picks them once.
    static std::vector<FieldWriter> FieldWriters(ado::Recordset& rs);
    // record: the number of the record in the load (1 for the first), which a failure names in its
    // Source with the field.
    void WriteFieldValue(const FieldWriter& writer, int32_t row, int32_t col, int32_t record);
    static std::string StripQuotes(const std::string& text);

    std::shared_ptr<suite::DatabaseQuery> LoadQuery;
    std::shared_ptr<suite::DatabaseQuery> CaptionQuery;
    // ---- end of Loading ----------------------------------------------------------------------------

    // ==== Output and persistence: export, copy and print; styles; stored properties; XML tree ====
public:
    // Writes the rows to a file as comma-separated text, XML or an HTML table; any other format writes
    // nothing. Hidden rows and columns are written only with IncludeHidden.
    void Save(const std::string& FileName, GridSaveFormat SaveFormat, bool IncludeHidden = false);
    // The grid's own file format.
    void SaveGrid(const std::string& FileName, SaveLoadSettings SaveWhat, bool FixedCells = false);
    void LoadGrid(const std::string& FileName, SaveLoadSettings LoadWhat, bool FixedCells = false);
    // Puts the selected cells' CellAttribute on the clipboard, tabs between cells and line breaks between
    // rows; MarkText frames the copied block.
    void CopySelection(int32_t CellAttribute, bool MarkText = false);
    // Prints through a new GridPrinter; by default with no title, no preview, portrait, 720-twip margins.
    void PrintGrid(std::string DocumentTitle = "", bool Preview = false, int32_t Orientation = suite::orPortrait,
                   int32_t MarginLeft = 720, int32_t MarginTop = 720, int32_t MarginRight = 720,
                   int32_t MarginBottom = 720);

    // Ready-made looks; each starts from the plain system look with no per-cell colours or fonts.
    void SetDefaults(bool ClearRows = false);
    void SetDefaultColor(bool ClearRows = false);
    void SetNoteBookStyle(bool ClearRows = false, int16_t HeaderHeightMultiplier = 2, bool LegalPadColor = false);
    void SetDocumentStyle(bool ClearRows = false, const std::string& NewFontName = "Tahoma", int16_t NewFontSize = 12,
                          bool AutoResize = false, const runtime::Variant& NewVisible = runtime::Variant(true));

    // The design-time settings stored with the host form, in their fixed order.
    void WriteProperties(forms::PropertyBag& bag) override;
    void ReadProperties(forms::PropertyBag& bag) override;

    // Shows an XML document as an outline tree: a node row per element, a row per attribute value.
    // True when a row was added; False, with the grid untouched, when the text or file does not parse.
    bool LoadXML(const std::string& XML);
    bool LoadXMLFile(const std::string& XMLFileName);
    bool LoadXMLDocument(const xml::DOMDocument40& XMLDoc);

private:
    void ResetGridAppearance();
    void ResetLevelBackColors();
    // Row 0's height in the notebook look, fixed by the first SetNoteBookStyle.
    int32_t NoteBookHeaderHeight = 0;
    // ==== end of output and persistence ====

    // ==== Events and cell rules: hyperlinks and conditional formatting, grid events, find and selection ====
public:
    // True when the cell's font is underlined, however it came to be; False for a negative row or column.
    bool IsCellHyperlink(int32_t Row, int32_t Col) const;
    // Gives the cell the link look (blue, underlined), with the link's data and a centred picture when
    // given, and marks the control as having links.
    void SetCellHyperlink(int32_t Row, int32_t Col,
                          const runtime::Variant& CellDataHyperlink = runtime::Variant::Missing(),
                          const runtime::StdPicturePtr& Image = nullptr);
    // Links the LinkCol cell of every data row at RowOutlineLevel (every row when no outline bar is shown)
    // whose text sorts after LinkTextGreaterThan by character code; the conditional form only where the
    // MatchCol cell holds MatchText (whole or anywhere, with or without letter case). True when a link
    // was set.
    bool SetUnconditionalHyperlinks(int32_t LinkCol, const std::string& LinkTextGreaterThan,
                                    int32_t RowOutlineLevel = 0);
    bool SetConditionalHyperlinks(int32_t LinkCol, const std::string& LinkTextGreaterThan, int32_t MatchCol,
                                  const std::string& MatchText, bool MatchCase = false, bool FullMatch = false,
                                  int32_t RowOutlineLevel = 0);
    // Applies the given font and colour settings to columns FormatCol1 to FormatCol2 (FormatCol1 alone when
    // negative) of each row the grid's FindRow finds MatchText in, in MatchCol. True when a row matched.
    bool SetConditionalFormatting(int32_t MatchCol, const std::string& MatchText, int32_t FormatCol1,
                                  int32_t FormatCol2 = -1, bool MatchCase = false,
                                  const runtime::Variant& NewFontBold = runtime::Variant::Missing(),
                                  const runtime::Variant& NewFontItalic = runtime::Variant::Missing(),
                                  const runtime::Variant& NewForeColor = runtime::Variant::Missing(),
                                  const runtime::Variant& NewBackColor = runtime::Variant::Missing());
    // Shows or hides the rows found as for SetConditionalFormatting, without drawing in between; drawing
    // is direct afterwards, whatever it was before. True when a row was changed.
    bool SetConditionalRowVisible(int32_t MatchCol, const std::string& MatchText, bool NewVisible,
                                  bool MatchCase = false);

    // Only tells the person to handle PopupMenuRequested: the control shows no menu of its own.
    void DisplayPopupMenu(const runtime::ObjectPtr& frmHost, const runtime::ObjectPtr& mnuPop, bool InvokedByMouseClick);

    // Opens the editor on the current cell.
    void EditCell();
    // Searches column Col for SearchText, or, with no text, finds the next occurrence of the last search
    // made on any grid of this thread (modGridFindFunctions). True on a hit.
    bool Find(int32_t Col, bool ForceUpperCase, const std::string& SearchText = "");
    int32_t FindRow(const runtime::Variant& Item, int32_t Row = 0, int32_t Col = -1, bool CaseSensitive = true,
                    bool FullMatch = true);
    // Selects a cell, or a range when RowSel or ColSel is 0 or more; a negative corner is left to the grid.
    void SelectCells(int32_t Row, int32_t Col, int32_t RowSel = -1, int32_t ColSel = -1);
    void GetSelection(int32_t& UpperRow, int32_t& LeftCol, int32_t& LowerRow, int32_t& RightCol);
    // Makes the cell current and scrolls it into view.
    void ShowCell(int32_t Row, int32_t Col);

private:
    friend class DataGridEvents;
    // The text to compare with: unchanged when MatchCase, else upper-cased.
    static std::string MatchTextForCase(const std::string& text, bool MatchCase);
    // Links the LinkCol cell of each data row that passes the level and link-text tests and `matches`.
    bool LinkRows(int32_t LinkCol, const std::string& LinkTextGreaterThan, int32_t RowOutlineLevel,
                  const std::function<bool(int32_t)>& matches);
    // Runs `action` on each row the grid's FindRow finds, from the first data row down.
    bool ForEachMatchingRow(int32_t MatchCol, const std::string& MatchText, bool MatchCase,
                            const std::function<void(int32_t)>& action);

    // The handlers of the child grid's events; declared after the grid, so attached once it exists.
    DataGridEvents gridEvents_{*this};
    // ==== end of events and cell rules ====
};

}  // namespace orvex::datagrid
