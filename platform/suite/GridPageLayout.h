#pragma once
#include <cstdint>
#include <vector>

namespace orvex::flexgrid {
class FlexGrid;
}

namespace orvex::suite {

// One printed page of a grid: the rows and columns it shows, top to bottom and left to right. The
// grid's visible header rows lead every page's rows, its visible fixed columns every page's columns.
struct GridPage {
    std::vector<int32_t> Rows;
    std::vector<int32_t> Cols;
};

// Cuts a grid into pages whose cells fit the given area (twips): the visible data rows go down the
// pages, and when the visible columns are wider than a page they continue on further pages across.
// Pages run across first, then down. Hidden rows and columns, and those of size 0, are left out. A row
// or column larger than a page gets a page of its own and is cut at its edge.
namespace GridPageLayout {

std::vector<GridPage> Pages(const flexgrid::FlexGrid& grid, int32_t width, int32_t height);

}  // namespace GridPageLayout
}  // namespace orvex::suite
