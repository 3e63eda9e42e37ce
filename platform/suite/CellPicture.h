#pragma once
#include <cstdint>

namespace orvex::suite {

// Where a grid cell's picture goes, in the unit of whoever draws it (pixels on screen, points on paper).
// The alignment is the grid's picture alignment: 0 to 8 a corner, an edge's middle or the centre (left,
// centre, right in threes, each top, centre, bottom), 9 stretched over the cell, 10 tiled from the cell's
// top-left corner. A picture at the left or the right takes its width (and a gap) from the text's room;
// one in the middle, stretched or tiled lies under the text. What does not fit is cut at the cell's edges.
struct CellPicture {
    // The picture's place (for a tiled one, its first tile); the cell's room left for text.
    double Left = 0, Top = 0, Width = 0, Height = 0;
    bool Tiled = false;
    double TextLeft = 0, TextRight = 0;

    static CellPicture Place(double left, double top, double width, double height, double pictureWidth,
                             double pictureHeight, int32_t alignment, double gap);
};

}  // namespace orvex::suite
