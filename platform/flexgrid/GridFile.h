#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/runtime/BackslashCodec.h"

namespace orvex::flexgrid {

class FlexGrid;

// The grid's own file format, written by SaveGrid and read by LoadGrid: UTF-8 text, one record per
// line, fields separated by TAB; in text fields a backslash escapes "\\", TAB "\t", LF "\n" and
// CR "\r".
//
//   ORVEX FlexGrid 1
//   what   <what>  <fixed>                  flexFileAll 0, flexFileData 1, flexFileFormat 2; fixed 1/0
//   size   <rows>  <cols>  <fixedRows>  <fixedCols>
//   col    <col>  <key>  <width>  <hidden>  <dataType>  <alignment>  <fixedAlignment>  <sort>
//          <format>  <editMask>  <comboList>                  (formats and layout)
//   row    <row>  <height>  <hidden>  <level>  <subtotal>  <collapsed>          (formats and layout)
//   text   <row>  <col>  <text>                                                 (texts)
//   style  <row>  <col>  <back>  <fore>  <font>  <alignment>  <textStyle>  <checked>  <flood%>
//          <floodColor>  <pictureAlignment>                                     (formats)
//   end
//
// Widths and heights of -1 are the defaults; a colour or font of "-" is none of the cell's own; a
// font is "name;size;bold;italic;underline;strikethru;width". Without fixed cells, texts and styles
// of the fixed rows and columns are neither written nor read. Pictures and data values (row,
// column and cell data) are not saved.
class GridFile {
public:
    // The escapes of text fields; on reading, any other letter after a backslash stands for itself.
    static constexpr runtime::BackslashCodec Texts{"\\\t\n\r", "\\tnr"};

    // Errors: the runtime's file errors (53, 70, 75, 76) for a file that cannot be opened, 380 for
    // a setting other than 0 to 2, 321 for a file that is not a saved grid.
    static void Save(const FlexGrid& grid, const std::string& fileName, int32_t what, bool fixedCells);
    // A size beyond the grid's limits, fewer row (or column) lines than rows (or columns) in a file that
    // has any, or any value the grid's setters would refuse (a width, alignment, level, colour, font...)
    // gives 321 with nothing changed. Lines may end in LF or CR LF. What the load allocates follows what the
    // file holds: a row gets cells only up to the last one the file writes in it, and the rows, columns
    // and cells the grid gains come to at most a few per byte of the file (or a million in all); a file
    // that needs more, or running out of memory, gives 7 with nothing changed. CellChanged is raised for
    // each text loaded once the whole file is in.
    static void Load(FlexGrid& grid, const std::string& fileName, int32_t what, bool fixedCells);

private:
    static void Read(FlexGrid& grid, const std::vector<std::string>& lines, size_t fileBytes, int32_t what,
                     bool fixedCells);
};

}  // namespace orvex::flexgrid
