// A host linked with the installed static archives that creates the DataGrid by its class name alone,
// without naming the class in its code: the registration must come with the library all the same.
#include <iostream>
#include <memory>

#include "platform/forms/Application.h"
#include "platform/forms/ClassRegistry.h"
#include "platform/forms/Form.h"
#include "platform/forms/ScriptedDriver.h"
#include "platform/forms/UserControl.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/ErrorText.h"

int main() {
    using namespace orvex;
    try {
        forms::Application application(std::make_shared<forms::ScriptedDriver>());
        auto form = std::make_shared<forms::Form>("frmHost");
        std::shared_ptr<forms::UserControl> control = forms::CreateControl("ORVEXDataGrid.DataGrid", *form, "grdHost");
        std::cout << "created " << control->Name() << '\n';
        return 0;
    } catch (const runtime::Error& error) {
        std::cerr << "registrationhost: " << runtime::ErrorText(error) << '\n';
        return 1;
    }
}
