#pragma once
#include <cstdint>
#include <string>

#include "platform/flexgrid/FlexGridTypes.h"
#include "platform/flexgrid/FontValue.h"
#include "platform/runtime/StdPicture.h"

namespace orvex::flexgrid {

// How one cell looks and reads, everything resolved: each setting is the cell's own where it has one,
// else the grid's for the cell's place. Whatever draws a grid (the screen, the printer) draws this and
// decides nothing about the cell's look itself. Colours are OLE colours (&H00BBGGRR) or system colour
// indices (&H800000xx), which the one who draws resolves.
struct CellLook {
    // The text as the grid shows it (formatted), UTF-8.
    std::string Text;
    // The cell's own colours, else those of the fixed cells, of the frozen ones (where set, that is
    // not 0), of every other scrollable row (BackColorAlternate) or of the grid.
    int32_t BackColor = 0;
    int32_t ForeColor = 0;
    FontValue Font;
    // Never flexAlignGeneral: a general cell shows a number at the right and other text, like every
    // fixed cell, at the left, centred in its height.
    AlignmentSettings Alignment = flexAlignLeftCenter;
    CellCheckedSettings Checked = flexNoCheckbox;
    runtime::StdPicturePtr Picture;
    // Where the picture sits in the cell (a corner, an edge's middle, the centre, stretched or tiled).
    PictureAlignmentSettings PictureAlignment = flexPicAlignLeftTop;
    // The bar filling the cell: a percentage of its width from the left, from the right when negative,
    // in the cell's flood colour, else the selection's back colour.
    int32_t FloodPercent = 0;
    int32_t FloodColor = 0;

    // Across the cell: 0 left, 1 centre, 2 right; down it: 0 top, 1 centre, 2 bottom.
    int32_t Horizontal() const { return Alignment / 3; }
    int32_t Vertical() const { return Alignment % 3; }
};

}  // namespace orvex::flexgrid
