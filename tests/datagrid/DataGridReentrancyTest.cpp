// Hosts that change the control inside its own events. For every event each of the control's
// operations raises, a host's handler acts the first time it hears that event: it adds or removes rows
// or columns, reloads the control from an XML text, attaches or detaches a sink, or destroys another
// sink. The operation finishes without touching freed memory (the sanitizer build checks every access),
// the rows and columns the action left are there
// (with the rows the operation went on to add), and each sink hears the events the rule of attaching and
// detaching gives it.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "datagrid/DataGrid.h"
#include "platform/flexgrid/FlexDataObject.h"
#include "platform/runtime/Error.h"
#include "tests/datagrid/GridTestHost.h"
#include "tests/flexgrid/EventCounter.h"
#include "tests/flexgrid/ReentrantAction.h"

namespace orvex::datagrid {
namespace {

using flexgrid::FlexGrid;

constexpr int16_t KeyReturn = 13, KeyF4 = 115, KeyContextMenu = 93;

// A host's sink, with the events only the control raises.
class HostListener : public flexgrid::testing::EventCounter<__DataGrid> {
public:
    using EventCounter::EventCounter;
    void HyperLinkClick(int16_t, int32_t, int32_t) override { Hit("HyperLinkClick"); }
    void PopupMenuRequested(int32_t, bool) override { Hit("PopupMenuRequested"); }
    void RowAdded(int32_t) override { Hit("RowAdded"); }
};

// A control of texts with a link cell, a sortable header, editable cells with a combo column and drag
// and drop.
void Prepare(DataGrid& control) {
    FlexGrid& grid = *control.Grid();
    control.Cols(4);
    control.Rows(1);
    for (int32_t r = 0; r < 5; ++r) control.AddRow("n" + std::to_string(r) + "\tb" + std::to_string(5 - r) + "\tc\td", 0, false);
    control.SetCellHyperlink(3, 1);
    grid.Editable(flexEDKbdMouse);
    grid.ExplorerBar(flexExSort);
    grid.OLEDropMode(flexOLEDropManual);
    grid.ColComboList(2, "one|two");
    grid.Select(2, 2);
}

void Click(FlexGrid& grid, int32_t row, int32_t col, int16_t button = flexgrid::flexLeftButton) {
    const auto [x, y] = grid.CellCenter(row, col);
    grid.UserClick(x, y, button);
}

struct Operation {
    const char* Name;
    std::function<void(DataGrid&)> Run;
    bool AddsRows = false;  // through AddRow
};

const std::vector<Operation> Operations = {
    {"AddRow", [](DataGrid& c) { c.AddRow("w\tx\ty\tz", 1, true); }, true},
    {"LoadXML", [](DataGrid& c) { c.LoadXML("<r a=\"1\"><b c=\"2\">t</b><d/></r>"); }, true},
    {"click a cell", [](DataGrid& c) { Click(*c.Grid(), 4, 2); }},
    {"click a link", [](DataGrid& c) { Click(*c.Grid(), 3, 1); }},
    {"right-click", [](DataGrid& c) { Click(*c.Grid(), 2, 1, flexgrid::flexRightButton); }},
    {"context-menu key", [](DataGrid& c) { c.Grid()->UserKey(KeyContextMenu); }},
    {"edit a cell", [](DataGrid& c) {
         c.Grid()->Select(2, 2);
         c.Grid()->EditCell();
         c.Grid()->UserType("ab");
         c.Grid()->UserKey(KeyF4);
         c.Grid()->UserKey(KeyReturn);
         c.Grid()->UserKey(KeyReturn);
     }},
    {"click a header to sort", [](DataGrid& c) { Click(*c.Grid(), 0, 1); }},
    {"drag", [](DataGrid& c) { c.Grid()->OLEDrag(); }},
    {"drop", [](DataGrid& c) {
         auto data = std::make_shared<flexgrid::FlexDataObject>();
         data->SetData("dropped");
         const auto [x, y] = c.Grid()->CellCenter(3, 2);
         c.Grid()->UserOLEDrop(data, x, y);
     }},
};

using flexgrid::testing::Action;
using flexgrid::testing::ActionNames;

TEST(DataGridReentrancy, HostsChangeTheControlInsideEveryEvent) {
    testing::GridTestHost host;
    int trials = 0;
    for (const Operation& operation : Operations) {
        std::map<std::string, int> heard;
        {
            auto control = host.PlaceDataGrid();
            Prepare(*control);
            HostListener listener(heard);
            control->Advise(&listener);
            operation.Run(*control);
            control->Unadvise(&listener);
        }
        for (const auto& [event, count] : heard) {
            for (const auto& [action, actionName] : ActionNames) {
                const std::string trial = std::string(operation.Name) + ": a handler of " + event + " " + actionName;
                ++trials;
                auto control = host.PlaceDataGrid();
                Prepare(*control);
                std::map<std::string, int> actorCalls, laterCalls, attachedCalls;
                HostListener actor(actorCalls);
                auto later = std::make_unique<HostListener>(laterCalls);  // attached after the actor
                HostListener attached(attachedCalls);
                control->Advise(&actor);
                control->Advise(later.get());
                bool acted = false;
                int32_t rowsLeft = 0, colsLeft = 0, rowsAddedBefore = 0;  // what the action left
                actor.On = [&](const std::string& name) {
                    if (acted || name != event) return;
                    acted = true;
                    switch (action) {
                        case Action::AddRows:
                            for (int i = 0; i < 3; ++i) control->AddRow("added", 0, false);
                            break;
                        case Action::RemoveRows: control->Rows(control->FixedRows()); break;
                        case Action::AddColumn: control->Cols(control->Cols() + 1); break;
                        case Action::RemoveColumns: control->Cols(1); break;
                        case Action::Reload: control->LoadXML("<x><y/></x>"); break;
                        case Action::AttachSink: control->Advise(&attached); break;
                        case Action::DetachSink: control->Unadvise(later.get()); break;
                        case Action::DestroySink:
                            control->Unadvise(later.get());
                            later.reset();
                            break;
                    }
                    rowsLeft = control->Rows();
                    colsLeft = control->Cols();
                    rowsAddedBefore = actorCalls["RowAdded"];
                };
                try {
                    operation.Run(*control);
                } catch (const runtime::Error& error) {
                    // A step the handler's change made impossible may be refused.
                    EXPECT_TRUE(error.Number() == 381 || error.Number() == 30001) << trial << ": " << error.Number();
                }
                ASSERT_TRUE(acted) << trial;
                for (int32_t r = 0; r < control->Rows(); ++r) {
                    for (int32_t c = 0; c < control->Cols(); ++c) (void)control->Grid()->TextMatrix(r, c);
                }
                // The rows the action left, and those the operation went on to add, each with its RowAdded.
                // An action inside AddRow's CellChanged comes after that row is in and before its RowAdded:
                // the row may be counted in both (unless the action removed it, or the AddRow then failed).
                const int32_t added = actorCalls["RowAdded"] - rowsAddedBefore;
                if (operation.AddsRows && event == "CellChanged") {
                    EXPECT_GE(control->Rows(), rowsLeft + added - 1) << trial;
                    EXPECT_LE(control->Rows(), rowsLeft + added) << trial;
                } else {
                    EXPECT_EQ(control->Rows(), rowsLeft + added) << trial;
                }
                EXPECT_EQ(control->Cols(), colsLeft) << trial;
                if (action == Action::AttachSink) {
                    // Heard from the next raise of the event on, not in the raise that attached it.
                    EXPECT_EQ(attachedCalls[event], actorCalls[event] - 1) << trial;
                }
                if (action == Action::DetachSink || action == Action::DestroySink) {
                    // Detached before its turn in the first raise: never called with that event.
                    EXPECT_EQ(laterCalls[event], 0) << trial;
                }
                control->Unadvise(&attached);
                if (later) control->Unadvise(later.get());
                control->Unadvise(&actor);
            }
        }
    }
    EXPECT_GT(trials, 200);
}

// A connection keeps a host's sink attached while it lives; the control going first leaves it inert.
TEST(DataGridReentrancy, AConnectionDetachesTheHostsSinkWhenItGoes) {
    testing::GridTestHost host;
    auto control = host.PlaceDataGrid();
    std::map<std::string, int> calls;
    HostListener listener(calls);
    {
        DataGrid::Connection connection = control->Advise(listener);
        control->AddRow("a", 0, false);
        EXPECT_EQ(calls["RowAdded"], 1);
    }
    control->AddRow("b", 0, false);
    EXPECT_EQ(calls["RowAdded"], 1);
    DataGrid::Connection outlived = control->Advise(listener);
    control.reset();
    EXPECT_FALSE(outlived.Connected());
}

}  // namespace
}  // namespace orvex::datagrid
