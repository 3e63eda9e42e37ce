#pragma once
#include <functional>
#include <memory>
#include <string>

#include "datagrid/DataGrid.h"
#include "tests/support/ErrorOf.h"
#include "platform/flexgrid/FlexGridControl.h"
#include "platform/forms/Application.h"
#include "platform/forms/Form.h"
#include "platform/forms/ScriptedDriver.h"
#include "platform/forms/Settings.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/Error.h"

namespace orvex::datagrid::testing {

// A running program for one test: a virtual clock, a scripted person, the grid classes registered and a
// host form to place controls on.
class GridTestHost {
public:
    GridTestHost()
        : clock_(std::make_shared<runtime::VirtualClock>()),
          person(std::make_shared<forms::ScriptedDriver>()),
          application(person),
          form(std::make_shared<forms::Form>("frmHost")) {
        flexgrid::RegisterFlexGridClasses();
    }

    // Stores one colour of the user's scheme.
    static void StoreColor(const std::string& key, const std::string& text) {
        forms::SaveSetting("Tolvane, Ltd\\ORVEX", "GridColors", key, text);
    }
    static void ClearColors() {
        try {
            forms::DeleteSetting("Tolvane, Ltd\\ORVEX", "GridColors");
        } catch (const runtime::Error&) {
            // nothing stored yet
        }
    }

    // A new DataGrid on the host form.
    std::shared_ptr<DataGrid> PlaceDataGrid(const std::string& name = "DataGrid1") {
        return std::make_shared<DataGrid>(*form, name);
    }

private:
    runtime::ScopedClock clock_;

public:
    std::shared_ptr<forms::ScriptedDriver> person;
    forms::Application application;
    std::shared_ptr<forms::Form> form;
};

using orvex::testing::ErrorOf;

}  // namespace orvex::datagrid::testing
