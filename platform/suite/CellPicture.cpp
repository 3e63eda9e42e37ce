/*
 * Works out where a grid cell's picture lies and how much of the cell stays free for text. Place
 * starts from the picture at the cell's top-left corner in its own size with the whole cell width
 * for text, then stretches it for alignment 9 or moves it for alignments 0 to 8.
 */
#include "platform/suite/CellPicture.h"

namespace orvex::suite {
namespace {

// The alignments that neither position the picture by corner nor leave it in its own size.
constexpr int32_t Stretch = 9, Tile = 10;

// Where a length starts in a room along one axis: at its start (0), its middle (1) or its end (2).
double Along(double start, double room, double length, int32_t where) {
    // Example: start 10, room 100, length 20, centred, gives 10 + 40 = 50.
    return where == 0 ? start : where == 1 ? start + (room - length) / 2 : start + room - length;
}

}  // namespace

CellPicture CellPicture::Place(double left, double top, double width, double height, double pictureWidth,
                               double pictureHeight, int32_t alignment, double gap) {
    // Alignments outside 0 to 9, tiled included, keep the picture at the top-left corner in its
    // own size.
    CellPicture place{left, top, pictureWidth, pictureHeight, alignment == Tile, left, left + width};
    if (alignment == Stretch) {
        place.Width = width;
        place.Height = height;
    } else if (alignment >= 0 && alignment < Stretch) {
        // The horizontal place is alignment / 3 and the vertical one alignment % 3; alignment 5 is
        // centred across and at the bottom.
        const int32_t horizontal = alignment / 3;
        place.Left = Along(left, width, pictureWidth, horizontal);
        place.Top = Along(top, height, pictureHeight, alignment % 3);
        if (horizontal == 0) place.TextLeft = left + pictureWidth + gap;
        if (horizontal == 2) place.TextRight = left + width - pictureWidth - gap;
    }
    return place;
}

}  // namespace orvex::suite
