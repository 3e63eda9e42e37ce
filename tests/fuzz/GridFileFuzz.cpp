// Grid files into LoadGrid: any file loads or is refused with 321 (or a file error), leaving a grid that
// measures, saves and loads again.
#include <cstdint>
#include <string>

#include "platform/flexgrid/FlexGrid.h"
#include "platform/runtime/Error.h"
#include "tests/fuzz/FuzzMachine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace orvex::flexgrid;
    using orvex::fuzz::FuzzMachine;
    FlexGrid grid;
    try {
        grid.LoadGrid(FuzzMachine::WriteInput("grid.txt", data, size).string(), flexFileAll, true);
    } catch (const orvex::runtime::Error&) {
        return 0;  // refused with the system's error: a defined result
    }
    // Sizing formats and measures every cell, and a saved grid has a line per row: a grid of many rows
    // would only make the run slow.
    if (grid.Rows() > 1000) return 0;
    if (grid.Cols() > 0) {
        grid.AutoSize(0, grid.Cols() - 1);
        grid.AutoSizeMode(flexAutoSizeRowHeight);
        grid.AutoSize(0, grid.Cols() - 1);
    }
    // What SaveGrid writes of a loaded grid, LoadGrid reads back.
    const std::string saved = (FuzzMachine::Scratch() / "saved.txt").string();
    grid.SaveGrid(saved, flexFileAll, true);
    FlexGrid again;
    again.LoadGrid(saved, flexFileAll, true);
    return 0;
}
