// Form files of hosted controls: any file places its controls or is refused with the system's error;
// the grid control and the DataGrid read what they find.
#include <cstdint>
#include <memory>

#include "datagrid/DataGrid.h"
#include "platform/flexgrid/FlexGridControl.h"
#include "platform/forms/Form.h"
#include "platform/runtime/Error.h"
#include "tests/fuzz/FuzzMachine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool registered =
        (orvex::flexgrid::RegisterFlexGridClasses(), orvex::datagrid::DataGrid::Register(), true);
    (void)registered;
    const auto file = orvex::fuzz::FuzzMachine::WriteInput("form.ctl", data, size);
    auto form = std::make_shared<orvex::forms::Form>("frmFuzz");
    try {
        form->LoadControls(file);
        form->SaveControls(orvex::fuzz::FuzzMachine::Scratch() / "saved.ctl");
    } catch (const orvex::runtime::Error&) {
        // refused with the system's error: a defined result
    }
    return 0;
}
