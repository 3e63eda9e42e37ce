#pragma once
#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/runtime/Object.h"

namespace orvex::flexgrid {
class FlexGrid;
}

namespace orvex::suite {

// Page orientations of the print operation.
enum PrintOrientation : int32_t {
    orPortrait = 1,
    orLandscape = 2,
};

// Prints a grid. The grid is laid out on US Letter pages inside the margins: the document title at the
// top of every page, the grid's header rows repeated under it, then as many data rows as fit, with the
// grid's column widths, row heights and grid lines, each cell as the grid resolves its look (CellLook:
// its text, back and fore colours, bold, italic, underline and alignment); columns wider than a page continue on further pages, which repeat the fixed columns; each page
// ends with "Page n of m". The pages become a PDF file in the user's print folder (see PrintOutput),
// which a preview opens and a print hands to the configured printer.
class GridPrinter : public runtime::Object {
public:
    // Margins are in twips. Every argument is taken by reference, as callers pass their own variables;
    // nothing is written back. An orientation other than 1 or 2, a negative margin, or margins that leave
    // less than half an inch of paper raise error 380 before anything is written; a file that cannot be
    // written raises the runtime's file error, a spooler that refuses the job error 482.
    void PrintGrid(flexgrid::FlexGrid& Grid, std::string& DocumentTitle, bool& Preview, int32_t& Orientation,
                   int32_t& MarginLeft, int32_t& MarginTop, int32_t& MarginRight, int32_t& MarginBottom);

    // The PDF file the last print wrote, and its number of pages.
    const std::filesystem::path& OutputFile() const { return outputFile_; }
    int32_t PageCount() const { return pageCount_; }

private:
    std::filesystem::path outputFile_;
    int32_t pageCount_ = 0;
};

}  // namespace orvex::suite
