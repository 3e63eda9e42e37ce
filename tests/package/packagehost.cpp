// A host application built against an installed copy of the components: it places a DataGrid on a
// form and gives it rows, using only the installed headers and libraries.
#include <iostream>
#include <memory>

#include "datagrid/DataGrid.h"
#include "platform/flexgrid/FlexGridControl.h"
#include "platform/forms/Application.h"
#include "platform/forms/Form.h"
#include "platform/forms/ScriptedDriver.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Format.h"

int main() {
    using namespace orvex;
    forms::Application application(std::make_shared<forms::ScriptedDriver>());
    flexgrid::RegisterFlexGridClasses();
    auto form = std::make_shared<forms::Form>("frmHost");
    auto grid = std::make_shared<datagrid::DataGrid>(*form, "grdHost");
    grid->Rows(3);
    std::cout << grid->Rows() << " rows; " << runtime::Format(runtime::Variant(1234.5), "Currency") << '\n';
    return grid->Rows() == 3 ? 0 : 1;
}
