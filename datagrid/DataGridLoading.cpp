// The load bracket (LoadStart, a loading method, LoadFinish) and the loading methods: a host's recordset,
// SQL text or a stored procedure run through the database services, loaded as one row per record or as
// one block of rows per record, and a column's drop-down list filled from a query.
#include "datagrid/DataGrid.h"
#include "datagrid/modules/modGridComboListFunctions.h"
#include "platform/forms/Interaction.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Strings.h"

namespace orvex::datagrid {

using runtime::Variant;

namespace {

constexpr int16_t HourglassPointer = 11;
constexpr int16_t DefaultPointer = 0;

// A spacer row is one third as high as the row it follows, to the nearest twip (a half to the even one).
int32_t SpacerHeight(int32_t height) { return runtime::CLng(Variant(height / 3.0)); }

// Runs a query with both of the component's options on; an empty text runs its own SQL text.
void Run(suite::DatabaseQuery& query, std::string sql, const Variant& parameters) {
    int32_t recordsAffected = 0;
    query.Execute(sql, parameters, true, true, recordsAffected);
}

}  // namespace

void DataGrid::LoadStart(bool HideGrid, bool ClearRows) {
    if (ClearRows) {
        Rows(FixedRows());
        grd->Refresh();
    }
    try {
        if (HideGrid && Extender().Visible()) Extender().Visible(false);
    } catch (const runtime::Error&) {
        // A container that refuses to hide the control leaves it shown; the load goes on.
    }
    Redraw(flexRDNone);
    forms::UserControl::MousePointer(HourglassPointer);
    forms::UserControl::Refresh();
}

bool DataGrid::LoadRecordset(ado::RecordsetPtr& rsTABLE, const Variant& HeaderCaptions,
                             const std::string& RowOutlineLevelColName, bool ClearRows) {
    if (ClearRows) grd->Rows(grd->FixedRows());
    // No recordset at all (a stored procedure that returned none) is the host's error 91.
    if (!rsTABLE) runtime::Raise(runtime::err::ObjectNotSet);
    if (rsTABLE->Eof()) {
        Extender().Visible(false);
        return true;
    }
    grd->Redraw(flexRDNone);
    if (LoadFields() == dgLoadAsColumns) {
        LoadFieldsAsColumns(*rsTABLE, RowOutlineLevelColName);
    } else if (LoadFields() > dgLoadAsColumns) {
        LoadFieldsAsRows(*rsTABLE);
    }
    rsTABLE->Close();
    if (!RowOutlineLevelColName.empty()) {
        const int32_t levelCol = grd->ColIndex(RowOutlineLevelColName);
        if (levelCol >= 0) grd->ColHidden(levelCol, true);
    }
    if (!HeaderCaptions.IsMissing()) SetHeaderCaptions(HeaderCaptions, true);
    AutoSizeMode(flexAutoSizeColWidth);
    AutoSize(-1, -1, false, 0);
    grd->Redraw(flexRDDirect);
    Extender().Visible(true);
    return true;
}

void DataGrid::LoadFieldsAsColumns(ado::Recordset& rs, const std::string& RowOutlineLevelColName) {
    SetupColumnsFromFields(rs);
    const std::vector<FieldWriter> writers = FieldWriters(rs);
    for (int32_t record = 1; !rs.Eof(); ++record) {
        if (RowOutlineLevelColName.empty()) {
            AddItem("", -1);
        } else {
            AddRow("", runtime::CInt(rs.Fields().Item(std::string_view(RowOutlineLevelColName))->Value()), true, -1);
        }
        const int32_t row = Rows() - 1;
        for (size_t i = 0; i < writers.size(); ++i) {
            WriteFieldValue(writers[i], row, FixedCols() + static_cast<int32_t>(i), record);
        }
        if (LoadAlternateRows()) {
            AddItem("", -1);
            RowHeight(Rows() - 1, SpacerHeight(RowHeight(Rows() - 2)));
        }
        rs.MoveNext();
    }
}

void DataGrid::LoadFieldsAsRows(ado::Recordset& rs) {
    const int32_t valueCol = grd->FixedCols();
    const int32_t stride = LoadAlternateRows() ? 2 : 1;
    if (grd->FixedCols() > 0 && !RecordSource().empty()) {
        CaptionQuery = std::make_shared<suite::DatabaseQuery>();
        CaptionQuery->SQL(BuildColumnTextSQL(RecordSource()));
        CaptionQuery->ReuseStatement(true);
    }
    if (LoadAlternateRows()) BackColorAlternate(BackColorFixed());
    const std::vector<FieldWriter> writers = FieldWriters(rs);
    for (int32_t record = 1; !rs.Eof(); ++record) {
        const int32_t blockStart = grd->Rows();
        grd->Rows(grd->Rows() + stride * rs.Fields().Count());
        ColAlignment(valueCol, flexAlignLeftCenter);
        for (int32_t i = 0; i < rs.Fields().Count(); ++i) {
            const int32_t r = blockStart + runtime::CInt(Variant(stride * i));
            if (grd->FixedCols() > 0) {
                const std::string name = rs.Fields().Item(i)->Name();
                if (!RecordSource().empty()) {
                    Run(*CaptionQuery, "", Variant(runtime::VariantArray::FromList({Variant(name)})));
                    if (!CaptionQuery->EndOfData()) {
                        grd->TextMatrix(r, 0, runtime::CStr(CaptionQuery->FieldValue("COLUMN_TEXT")));
                    }
                }
                if (grd->TextMatrix(r, 0).empty()) grd->TextMatrix(r, 0, StripQuotes(name));
            }
            WriteFieldValue(writers[static_cast<size_t>(i)], r, valueCol, record);
            if (LoadAlternateRows()) grd->RowHeight(r + 1, SpacerHeight(grd->RowHeight(r + 1)));
        }
        rs.MoveNext();
    }
    if (CaptionQuery) {
        CaptionQuery->Close();
        CaptionQuery.reset();
    }
}

std::string DataGrid::BuildColumnTextSQL(const std::string& text) {
    // A name goes into the query as a quoted literal: a quote next to it in the text is doubled, so it
    // stays part of the name instead of ending the literal.
    auto literal = [](const std::string& name) { return runtime::Replace(name, "'", "''"); };
    std::string conditions;
    for (const std::string& token : runtime::Split(text, " ")) {
        const std::vector<std::string> parts = runtime::Split(token, ".");
        if (parts.size() != 2 || !parts[0].starts_with("QZT")) continue;
        if (!conditions.empty()) conditions += " Or ";
        conditions += runtime::Replace(
            runtime::Replace("(TABLE_SCHEMA='&LIB' And TABLE_NAME='&FILE')", "&LIB", literal(parts[0])), "&FILE",
            literal(parts[1]));
    }
    if (conditions.empty()) return {};
    return runtime::Replace("Select COLUMN_TEXT From QSYS2.SYSCOLUMNS Where (&TABLES) And COLUMN_NAME=?", "&TABLES",
                            conditions);
}

bool DataGrid::LoadSQL(const std::string& SQL, const Variant& Parameters, const Variant& HeaderCaptions,
                       const std::string& RowOutlineLevelColName, bool ClearRows) {
    if (!SQL.empty()) RecordSource(SQL);
    LoadQuery = std::make_shared<suite::DatabaseQuery>();
    LoadQuery->SQL(RecordSource());
    Run(*LoadQuery, "", Parameters);
    ado::RecordsetPtr recordset = LoadQuery->Recordset();
    const bool result = LoadRecordset(recordset, HeaderCaptions, RowOutlineLevelColName, ClearRows);
    LoadQuery.reset();
    return result;
}

bool DataGrid::LoadStoredProcedure(suite::StoredProcedureCommand& cmdSP, const Variant& Parameters,
                                   const Variant& HeaderCaptions, const std::string& RowOutlineLevelColName,
                                   bool ClearRows) {
    Variant recordsAffected;
    ado::RecordsetPtr recordset = cmdSP.Command()->Execute(recordsAffected, Parameters, ado::adCmdUnspecified);
    Variant captions = HeaderCaptions;
    if (captions.IsMissing()) {
        try {
            const std::string header = runtime::CStr(cmdSP.Command()->Parameters().Item("PrmHdr")->Value());
            if (!header.empty()) {
                std::vector<Variant> items;
                for (const std::string& caption : runtime::Split(header, ",")) items.emplace_back(caption);
                captions = Variant(runtime::VariantArray::FromList(std::move(items)));
            }
        } catch (const runtime::Error&) {
            // A procedure without captions (no "PrmHdr", or a Null one) loads with the field names.
        }
    }
    return LoadRecordset(recordset, captions, RowOutlineLevelColName, ClearRows);
}

void DataGrid::LoadFinish(bool GiveMsgIfNoRecordFound, bool ProtectCells, bool GiveFocus) {
    Redraw(flexRDDirect);
    forms::UserControl::MousePointer(DefaultPointer);
    if (grd->Rows() != grd->FixedRows()) {
        if (ProtectCells) ProtectGrid();
        // A control that cannot be shown or take the focus still holds its loaded rows; each step is tried
        // on its own, so a container that refuses to show the control still gives it the focus.
        try {
            Extender().Visible(true);
        } catch (const runtime::Error&) {
        }
        try {
            if (GiveFocus) SetFocus();
        } catch (const runtime::Error&) {
        }
    } else if (GiveMsgIfNoRecordFound) {
        forms::MsgBox("No record found.", forms::vbOKOnly, "Search");
    }
}

void DataGrid::LoadColComboList(int32_t Col, const std::string& SQL, const std::string& FieldList,
                                const std::string& KeyField) {
    LoadQuery = std::make_shared<suite::DatabaseQuery>();
    const std::string list = modGridComboListFunctions::BuildColComboList(*LoadQuery, *grd, SQL, FieldList, KeyField);
    ColComboList(Col, list);
    LoadQuery->Close();
    LoadQuery.reset();
}

}  // namespace orvex::datagrid
