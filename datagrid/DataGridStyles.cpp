// The ready-made looks of DataGrid. Each starts from the plain system look (ResetGridAppearance), with the
// per-cell colours and fonts cleared, so a style never mixes with what was there before.
#include "datagrid/DataGrid.h"

#include <limits>

#include "datagrid/modules/modSetGridDefaultColor.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Error.h"

namespace orvex::datagrid {

using runtime::Variant;
namespace look = modSetGridDefaultColor;

namespace {
// Members the grid is given by dispatch identifier: its grid-line width and frozen colours.
constexpr int32_t DispidGridLineWidth = 84;
constexpr int32_t DispidBackColorFrozen = 191;
constexpr int32_t DispidForeColorFrozen = 192;

// The notebook look's paper and rules: white with light cyan, or a yellow legal pad with red.
constexpr int32_t WhitePaper = 0xFFFFFF;
constexpr int32_t WhitePaperLines = 0xFFFFC0;
constexpr int32_t LegalPadPaper = 0x7AEAE8;
constexpr int32_t LegalPadLines = 0x0000FF;
}  // namespace

void DataGrid::ResetGridAppearance() {
    grd->BackColor(static_cast<int32_t>(0x80000005));
    grd->BackColorAlternate(static_cast<int32_t>(0x80000005));
    grd->BackColorBkg(static_cast<int32_t>(0x8000000C));
    grd->BackColorFixed(static_cast<int32_t>(0x8000000F));
    grd->Property(DispidBackColorFrozen, Variant(int32_t{0}));
    grd->BackColorSel(static_cast<int32_t>(0x8000000D));
    grd->BorderStyle(1);
    grd->FontName("MS Sans Serif");
    grd->FontBold(false);
    grd->FontItalic(false);
    grd->FontSize(8);
    grd->FontStrikethru(false);
    grd->FontUnderline(false);
    grd->ForeColor(static_cast<int32_t>(0x80000008));
    grd->ForeColorFixed(static_cast<int32_t>(0x80000012));
    grd->Property(DispidForeColorFrozen, Variant(int32_t{0}));
    grd->ForeColorSel(static_cast<int32_t>(0x8000000E));
    grd->GridColor(static_cast<int32_t>(0x8000000F));
    grd->GridColorFixed(static_cast<int32_t>(0x80000010));
    grd->GridLines(flexGridFlat);
    grd->GridLinesFixed(flexGridInset);
    grd->Property(DispidGridLineWidth, Variant(int16_t{1}));

    if (grd->Cols() >= 1 && grd->Rows() >= 1) {
        const RedrawSettings redraw = grd->Redraw();
        grd->Redraw(flexRDNone);
        const Variant nothing(nullptr);
        const int32_t lastRow = grd->Rows() - 1, lastCol = grd->Cols() - 1;
        for (CellPropertySettings setting : {flexcpBackColor, flexcpForeColor, flexcpFont}) {
            grd->SetCell(setting, 0, 0, lastRow, lastCol, nothing);
        }
        grd->Redraw(redraw);
    }
}

void DataGrid::ResetLevelBackColors() { LevelBackColors.fill(grd->BackColor()); }

void DataGrid::SetDefaults(bool ClearRows) {
    // The control's FocusRect writes the grid and signals nothing, so the shared routine has exactly the
    // control's effect.
    look::SetGridDefaults(*grd, ClearRows);
}

void DataGrid::SetDefaultColor(bool ClearRows) {
    ResetGridAppearance();
    SetDefaults(ClearRows);
    LoadGridColors();
    if (grd->OutlineBar() != flexOutlineBarComplete || grd->Cols() < 1) return;
    // Rows take the shared level table, as the last SetGridDefaultColor on this thread left it.
    const int32_t lastRow = grd->Rows() - 1, lastCol = grd->Cols() - 1;
    for (int32_t row = grd->FixedRows(); row <= lastRow; ++row) {
        const int16_t level = grd->RowOutlineLevel(row);
        if (level >= 0 && level <= 8) {
            grd->SetCell(flexcpBackColor, row, 0, row, lastCol, Variant(look::GridLevelColor(level)));
        }
    }
}

void DataGrid::SetNoteBookStyle(bool ClearRows, int16_t HeaderHeightMultiplier, bool LegalPadColor) {
    ResetGridAppearance();
    look::SetGridDefaults(*grd, ClearRows);
    grd->BackColor(LegalPadColor ? LegalPadPaper : WhitePaper);
    grd->GridColor(LegalPadColor ? LegalPadLines : WhitePaperLines);
    grd->BackColorAlternate(grd->BackColor());
    grd->BackColorFixed(grd->BackColor());
    grd->GridColorFixed(grd->GridColor());
    grd->GridLines(flexGridFlatHorz);
    grd->GridLinesFixed(flexGridFlatHorz);
    // The header height is fixed once per control, so repeated calls do not make it grow.
    if (NoteBookHeaderHeight == 0) {
        const int64_t height = int64_t{grd->RowHeight(0)} * HeaderHeightMultiplier;
        if (height < std::numeric_limits<int32_t>::min() || height > std::numeric_limits<int32_t>::max()) {
            runtime::Raise(runtime::err::Overflow);
        }
        NoteBookHeaderHeight = static_cast<int32_t>(height);
    }
    grd->RowHeight(0, NoteBookHeaderHeight);
    ResetLevelBackColors();
}

void DataGrid::SetDocumentStyle(bool ClearRows, const std::string& NewFontName, int16_t NewFontSize, bool AutoResize,
                                const Variant& NewVisible) {
    ResetGridAppearance();
    FontName(NewFontName);
    FontSize(static_cast<float>(NewFontSize));
    SetDefaults(ClearRows);
    BackColor(0xFFFFFF);
    BackColorBkg(grd->BackColor());
    BackColorAlternate(grd->BackColor());
    ForeColor(0);
    ResetLevelBackColors();
    const int32_t rows = grd->Rows(), cols = grd->Cols(), fixedRows = grd->FixedRows();
    if (rows > fixedRows && cols >= 1) {
        grd->SetCell(flexcpBackColor, fixedRows, 0, rows - 1, cols - 1, Variant(BackColor()));
    }
    // A grid without rows, columns or header rows has no cells to give the colour or the header font.
    if (rows >= 1 && cols >= 1) grd->SetCell(flexcpForeColor, 0, 0, rows - 1, cols - 1, Variant(ForeColor()));
    if (fixedRows >= 1 && cols >= 1) {
        grd->SetCell(flexcpFontSize, 0, 0, fixedRows - 1, cols - 1, Variant(FontSize()));
        grd->SetCell(flexcpFontName, 0, 0, fixedRows - 1, cols - 1, Variant(FontName()));
    }
    forms::UserControl::BorderStyle(0);
    GridLines(flexGridNone);
    grd->GridLinesFixed(flexGridNone);
    grd->Property(DispidGridLineWidth, Variant(int16_t{0}));
    SelectionMode(flexSelectionListBox);
    if (cols >= 1 && AutoResize) AutoSize(0, cols - 1, false, 0);
    Extender().Visible(runtime::CBool(NewVisible));
}

}  // namespace orvex::datagrid
