/*
 * Marks cells as hyperlinks and formats or hides rows chosen by matching text. A cell counts as a
 * link exactly when its underline is true, and IsCellHyperlink and the mouse handlers test that.
 * The link setters share LinkRows, which walks the non-fixed rows through an outline, text and
 * match filter. The formatting and visibility setters share ForEachMatchingRow, which walks the
 * rows FindRow returns. Each setter returns whether it touched any row.
 */
#include "datagrid/DataGrid.h"
#include "platform/runtime/Compare.h"
#include "platform/runtime/Strings.h"

namespace orvex::datagrid {

using runtime::Variant;

namespace {
// The look of a link: blue text (&H00BBGGRR), underlined.
constexpr int32_t HyperlinkForeColor = 0xFF0000;
}  // namespace

bool DataGrid::IsCellHyperlink(int32_t Row, int32_t Col) const {
    // Negative coordinates, such as a pointer outside the cells, are never links.
    if (Row < 0 || Col < 0) return false;
    return runtime::VariantEquals(grd->Cell(flexcpFontUnderline, Row, Col), Variant(true));
}

void DataGrid::SetCellHyperlink(int32_t Row, int32_t Col, const Variant& CellDataHyperlink,
                                const runtime::StdPicturePtr& Image) {
    grd->SetCell(flexcpForeColor, Row, Col, Variant(HyperlinkForeColor));
    grd->SetCell(flexcpFontUnderline, Row, Col, Variant(true));
    // Colour and underline are always set; the data is set only when given, and a centred picture
    // only when an Image is given.
    if (!CellDataHyperlink.IsMissing()) grd->SetCell(flexcpData, Row, Col, CellDataHyperlink);
    if (Image) {
        grd->SetCell(flexcpPicture, Row, Col, Variant(runtime::ObjectPtr(Image)));
        grd->SetCell(flexcpPictureAlignment, Row, Col, Variant(int32_t{flexAlignCenterCenter}));
    }
    // The flag is set once; it gates the hyperlink checks in the mouse handlers.
    if (!hasHyperlink_) SetHasHyperlink(true);
}

// Both the cell text and the match text pass through here, so with MatchCase false "abc" and "ABC"
// compare equal.
std::string DataGrid::MatchTextForCase(const std::string& text, bool MatchCase) {
    return MatchCase ? text : runtime::UCase(text);
}

bool DataGrid::LinkRows(int32_t LinkCol, const std::string& LinkTextGreaterThan, int32_t RowOutlineLevel,
                        const std::function<bool(int32_t)>& matches) {
    bool linked = false;
    const int32_t rows = grd->Rows();
    for (int32_t r = grd->FixedRows(); r < rows; ++r) {
        // With no outline bar shown, every row passes the level test.
        const bool levelPasses = grd->RowOutlineLevel(r) == RowOutlineLevel || grd->OutlineBar() == flexOutlineBarNone;
        if (!levelPasses) continue;
        // The cell text must sort strictly after LinkTextGreaterThan. For example, with "M",
        // "Mary" is linked but "Adam" and "M" are not.
        if (runtime::StrComp(grd->TextMatrix(r, LinkCol), LinkTextGreaterThan) <= 0) continue;
        if (!matches(r)) continue;
        SetCellHyperlink(r, LinkCol);
        linked = true;
    }
    return linked;
}

bool DataGrid::SetUnconditionalHyperlinks(int32_t LinkCol, const std::string& LinkTextGreaterThan,
                                          int32_t RowOutlineLevel) {
    return LinkRows(LinkCol, LinkTextGreaterThan, RowOutlineLevel, [](int32_t) { return true; });
}

bool DataGrid::SetConditionalHyperlinks(int32_t LinkCol, const std::string& LinkTextGreaterThan, int32_t MatchCol,
                                        const std::string& MatchText, bool MatchCase, bool FullMatch,
                                        int32_t RowOutlineLevel) {
    const std::string match = MatchTextForCase(MatchText, MatchCase);
    return LinkRows(LinkCol, LinkTextGreaterThan, RowOutlineLevel, [&](int32_t r) {
        const std::string cell = MatchTextForCase(grd->TextMatrix(r, MatchCol), MatchCase);
        // FullMatch needs the whole text to be equal; otherwise any position counts, so "ABC"
        // matches "B".
        return FullMatch ? cell == match : runtime::InStr(1, cell, match) > 0;
    });
}

bool DataGrid::ForEachMatchingRow(int32_t MatchCol, const std::string& MatchText, bool MatchCase,
                                  const std::function<void(int32_t)>& action) {
    bool any = false;
    const Variant item(MatchText);
    // The search starts at the grid's own start row (-1) and resumes after each hit. It stops once
    // FindRow gives a row below FixedRows.
    for (int32_t r = grd->FindRow(item, -1, MatchCol, MatchCase); r >= grd->FixedRows();
         r = grd->FindRow(item, r + 1, MatchCol, MatchCase)) {
        action(r);
        any = true;
    }
    return any;
}

bool DataGrid::SetConditionalFormatting(int32_t MatchCol, const std::string& MatchText, int32_t FormatCol1,
                                        int32_t FormatCol2, bool MatchCase, const Variant& NewFontBold,
                                        const Variant& NewFontItalic, const Variant& NewForeColor,
                                        const Variant& NewBackColor) {
    // A negative FormatCol2 formats FormatCol1 alone.
    if (FormatCol2 < 0) FormatCol2 = FormatCol1;
    const std::pair<CellPropertySettings, const Variant*> settings[] = {
        {flexcpFontBold, &NewFontBold},
        {flexcpFontItalic, &NewFontItalic},
        {flexcpForeColor, &NewForeColor},
        {flexcpBackColor, &NewBackColor},
    };
    return ForEachMatchingRow(MatchCol, MatchText, MatchCase, [&](int32_t r) {
        for (const auto& [setting, value] : settings) {
            // A Missing value leaves that property as it was; for example, passing only
            // NewForeColor changes only the colour.
            if (!value->IsMissing()) grd->SetCell(setting, r, FormatCol1, r, FormatCol2, *value);
        }
    });
}

bool DataGrid::SetConditionalRowVisible(int32_t MatchCol, const std::string& MatchText, bool NewVisible,
                                        bool MatchCase) {
    // Drawing is switched off for the whole pass and back to direct afterwards, even when no row
    // matched.
    Redraw(flexRDNone);
    const bool changed =
        ForEachMatchingRow(MatchCol, MatchText, MatchCase, [&](int32_t r) { grd->RowHidden(r, !NewVisible); });
    Redraw(flexRDDirect);
    return changed;
}

}  // namespace orvex::datagrid
