// XML text into DataGrid.LoadXML: any text fills the grid's outline or is refused; a filled grid has one
// node row per element of the document, every row at a level of 0 or deeper.
#include <cstdint>
#include <memory>
#include <string>

#include "datagrid/DataGrid.h"
#include "platform/runtime/Error.h"
#include "platform/xml/DOMDocument.h"
#include "platform/xml/DOMNodeList.h"
#include "tests/datagrid/GridTestHost.h"
#include "tests/fuzz/FuzzCheck.h"
#include "tests/fuzz/FuzzMachine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace orvex;
    using fuzz::Check;
    fuzz::FuzzMachine::Scratch();  // the temporary machine before the host reads any setting
    static datagrid::testing::GridTestHost host;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto control = host.PlaceDataGrid();
    flexgrid::FlexGrid& grid = *control->Grid();
    grid.Cols(2);
    grid.Rows(1);
    grid.FixedRows(1);
    try {
        if (!control->LoadXML(text)) return 0;
    } catch (const runtime::Error&) {
        return 0;  // refused with the system's error: a defined result
    }
    xml::DOMDocument40 document;
    Check(document.loadXML(text));
    int32_t nodeRows = 0;
    for (int32_t row = grid.FixedRows(); row < grid.Rows(); ++row) {
        Check(grid.RowOutlineLevel(row) >= 0);
        if (grid.IsSubtotal(row)) ++nodeRows;
    }
    Check(nodeRows == document.selectNodes("//*")->length());
    return 0;
}
