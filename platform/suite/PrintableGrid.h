#pragma once
#include <cstdint>
#include <string>

namespace orvex::suite {

// How one cell is drawn on paper. Colours are OLE colours (&H00BBGGRR) or system colour indices
// (&H800000xx); the printer resolves the latter.
struct PrintableCellStyle {
    uint32_t BackColor = 0xFFFFFF;
    uint32_t ForeColor = 0x000000;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    // 0 left, 1 centre, 2 right.
    int32_t Alignment = 0;
};

// What the grid printer reads from a grid. Rows and columns count from 0; the first FixedRows rows are
// header rows repeated at the top of every page, the first FixedCols columns are repeated at the left
// of every page when the columns need more than one page across. Sizes are in twips.
class PrintableGrid {
public:
    virtual ~PrintableGrid() = default;

    virtual int32_t PrintRows() const = 0;
    virtual int32_t PrintCols() const = 0;
    virtual int32_t PrintFixedRows() const = 0;
    virtual int32_t PrintFixedCols() const = 0;
    virtual bool PrintRowHidden(int32_t row) const = 0;
    virtual bool PrintColHidden(int32_t col) const = 0;
    // A row of height 0 is not printed.
    virtual int32_t PrintRowHeight(int32_t row) const = 0;
    virtual int32_t PrintColWidth(int32_t col) const = 0;
    // The text as the grid shows it (formatted), UTF-8.
    virtual std::string PrintText(int32_t row, int32_t col) const = 0;
    virtual PrintableCellStyle PrintCellStyle(int32_t row, int32_t col) const = 0;
    // Whether cell borders are drawn, and in which colour.
    virtual bool PrintGridLines() const = 0;
    virtual uint32_t PrintGridLineColor() const = 0;
};

}  // namespace orvex::suite
