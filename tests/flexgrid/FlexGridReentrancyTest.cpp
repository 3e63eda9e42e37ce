// Handlers that change the grid inside its own events. For every event each of the grid's operations
// raises, a handler acts at the first time it hears that event: it adds or removes rows or columns,
// reloads the grid from a file, attaches or detaches a sink, or destroys another sink. The operation
// finishes without touching freed memory (the sanitizer build checks every access), the grid's offsets
// agree with its rows and columns, the rows and columns the action left are there, and each sink hears the events
// the rule of attaching and detaching gives it.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/flexgrid/FlexDataObject.h"
#include "platform/flexgrid/FlexGrid.h"
#include "platform/runtime/Error.h"
#include "tests/flexgrid/EventCounter.h"
#include "tests/flexgrid/ReentrantAction.h"
#include "tests/support/TestEnvironment.h"

namespace orvex::flexgrid {
namespace {

constexpr int16_t KeyReturn = 13, KeyDown = 40, KeyF4 = 115;

// The grid's own sink, with the events only the grid raises.
class Listener : public testing::EventCounter<FlexGridEvents> {
public:
    using EventCounter::EventCounter;
    void BeforeCollapse(int32_t, int16_t, bool&) override { Hit("BeforeCollapse"); }
    void AfterCollapse(int32_t, int16_t) override { Hit("AfterCollapse"); }
    void Compare(int32_t, int32_t, int16_t&) override { Hit("Compare"); }
};

// A grid of texts with an outline, a sortable header, an editable combo column and drag and drop.
void Prepare(FlexGrid& grid) {
    grid.Rows(1);
    grid.Cols(4);
    grid.Editable(flexEDKbdMouse);
    grid.ExplorerBar(flexExSort);
    grid.OutlineBar(flexOutlineBarComplete);
    grid.OLEDropMode(flexOLEDropManual);
    for (int32_t r = 0; r < 6; ++r) grid.AddItem("n" + std::to_string(r) + "\tb" + std::to_string(5 - r) + "\tc\td");
    grid.IsSubtotal(1, true);
    grid.RowOutlineLevel(2, 1);
    grid.RowOutlineLevel(3, 1);
    grid.ColComboList(2, "one|two");
    grid.ColComboList(3, "...");
    grid.Select(2, 1);
}

std::string SavedGrid(const std::string& name, int32_t rows, int32_t cols) {
    FlexGrid grid;
    grid.Rows(rows);
    grid.Cols(cols);
    for (int32_t r = 0; r < rows; ++r) grid.TextMatrix(r, cols - 1, "saved " + std::to_string(r));
    const std::string file = (orvex::testing::TestEnvironment::Scratch() / name).string();
    grid.SaveGrid(file, flexFileAll, true);
    return file;
}

void ClickCell(FlexGrid& grid, int32_t row, int32_t col) {
    const auto [x, y] = grid.CellCenter(row, col);
    grid.UserClick(x, y);
}

struct Operation {
    const char* Name;
    std::function<void(FlexGrid&)> Run;
};

std::vector<Operation> Operations(const std::string& loaded) {
    return {
        {"TextMatrix", [](FlexGrid& g) { g.TextMatrix(2, 1, "changed"); }},
        {"AddItem", [](FlexGrid& g) { g.AddItem("w\tx\ty\tz"); }},
        {"LoadGrid", [loaded](FlexGrid& g) { g.LoadGrid(loaded, flexFileAll, true); }},
        {"click a cell", [](FlexGrid& g) { ClickCell(g, 4, 2); }},
        {"double-click", [](FlexGrid& g) {
             const auto [x, y] = g.CellCenter(3, 1);
             g.UserDblClick(x, y);
         }},
        {"arrow key", [](FlexGrid& g) { g.UserKey(KeyDown); }},
        {"type into a cell", [](FlexGrid& g) {
             g.UserType("ab");
             g.UserKey(KeyReturn);
         }},
        {"click a header to sort", [](FlexGrid& g) { ClickCell(g, 0, 1); }},
        {"custom sort", [](FlexGrid& g) {
             g.Select(1, 1);
             g.Sort(flexSortCustom);
         }},
        {"click an outline button", [](FlexGrid& g) {
             const auto [x, y] = g.CellCenter(1, 0);
             g.UserClick(static_cast<float>(g.ColPos(0)) + 60, y);
         }},
        {"drop down a combo list", [](FlexGrid& g) {
             g.Select(2, 2);
             g.EditCell();
             g.UserKey(KeyF4);
             g.UserKey(KeyDown);
             g.UserKey(KeyReturn);
         }},
        {"press a cell button", [](FlexGrid& g) {
             g.Select(2, 3);
             g.EditCell();
             g.UserKey(KeyF4);
         }},
        {"drag", [](FlexGrid& g) { g.OLEDrag(); }},
        {"drop", [](FlexGrid& g) {
             auto data = std::make_shared<FlexDataObject>();
             data->SetData("dropped");
             const auto [x, y] = g.CellCenter(3, 2);
             g.UserOLEDrop(data, x, y);
         }},
    };
}

using testing::Action;
using testing::ActionNames;

// The offsets agree with the rows and columns: the height of all rows is the sum of the visible rows'
// heights, and every cell reads.
void ExpectWhole(FlexGrid& grid, const std::string& trial) {
    int64_t height = 0;
    for (int32_t r = 0; r < grid.Rows(); ++r) {
        if (!grid.RowHidden(r)) height += grid.RowHeight(r);
        for (int32_t c = 0; c < grid.Cols(); ++c) (void)grid.TextMatrix(r, c);
    }
    EXPECT_EQ(grid.RowStart(grid.Rows()), height) << trial;
    int64_t width = 0;
    for (int32_t c = 0; c < grid.Cols(); ++c) {
        if (!grid.ColHidden(c)) width += grid.ColWidth(c);
    }
    EXPECT_EQ(grid.ColStart(grid.Cols()), width) << trial;
}

TEST(FlexGridReentrancy, HandlersChangeTheGridInsideEveryEvent) {
    const std::string loaded = SavedGrid("loaded.txt", 5, 4);
    const std::string reloaded = SavedGrid("reloaded.txt", 3, 2);
    int trials = 0;
    for (const Operation& operation : Operations(loaded)) {
        // The events the operation raises on a grid no handler changes, and the grid it leaves.
        std::map<std::string, int> heard;
        {
            FlexGrid grid;
            Prepare(grid);
            Listener listener(heard);
            grid.Advise(&listener);
            operation.Run(grid);
            grid.Unadvise(&listener);
        }
        for (const auto& [event, count] : heard) {
            for (const auto& [action, actionName] : ActionNames) {
                const std::string trial = std::string(operation.Name) + ": a handler of " + event + " " + actionName;
                ++trials;
                FlexGrid grid;
                Prepare(grid);
                std::map<std::string, int> actorCalls, laterCalls, attachedCalls;
                Listener actor(actorCalls);
                auto later = std::make_unique<Listener>(laterCalls);  // attached after the actor
                Listener attached(attachedCalls);
                grid.Advise(&actor);
                grid.Advise(later.get());
                bool acted = false;
                int32_t rowsLeft = 0, colsLeft = 0;  // what the action left
                actor.On = [&](const std::string& name) {
                    if (acted || name != event) return;
                    acted = true;
                    switch (action) {
                        case Action::AddRows:
                            for (int i = 0; i < 3; ++i) grid.AddItem("added\t\t\t");
                            break;
                        case Action::RemoveRows: grid.Rows(grid.FixedRows()); break;
                        case Action::AddColumn: grid.Cols(grid.Cols() + 1); break;
                        case Action::RemoveColumns: grid.Cols(1); break;
                        case Action::Reload: grid.LoadGrid(reloaded, flexFileAll, true); break;
                        case Action::AttachSink: grid.Advise(&attached); break;
                        case Action::DetachSink: grid.Unadvise(later.get()); break;
                        case Action::DestroySink:
                            grid.Unadvise(later.get());
                            later.reset();
                            break;
                    }
                    rowsLeft = grid.Rows();
                    colsLeft = grid.Cols();
                };
                try {
                    operation.Run(grid);
                } catch (const runtime::Error& error) {
                    // A step the handler's change made impossible may be refused; the grid stays whole.
                    EXPECT_TRUE(error.Number() == 381 || error.Number() == 30001) << trial << ": " << error.Number();
                }
                ASSERT_TRUE(acted) << trial;
                ExpectWhole(grid, trial);
                // No operation adds or removes rows or columns after its events: what the action left stays.
                EXPECT_EQ(grid.Rows(), rowsLeft) << trial;
                EXPECT_EQ(grid.Cols(), colsLeft) << trial;
                if (action == Action::AttachSink) {
                    // Heard from the next raise of the event on, not in the raise that attached it.
                    EXPECT_EQ(attachedCalls[event], actorCalls[event] - 1) << trial;
                }
                if (action == Action::DetachSink || action == Action::DestroySink) {
                    // Detached before its turn in the first raise: never called with that event.
                    EXPECT_EQ(laterCalls[event], 0) << trial;
                }
                grid.Unadvise(&attached);
                if (later) grid.Unadvise(later.get());
                grid.Unadvise(&actor);
            }
        }
    }
    EXPECT_GT(trials, 300);
}

// Rows and columns added by the setters after the offsets were built: the new items' sizes and hidden
// flags change the offsets, and AddGridColumn's way (one more column, then hide it) works on a grid that
// was measured first.
TEST(FlexGridReentrancy, RowsAndColumnsAddedBySizeAfterMeasuringTakeSizes) {
    FlexGrid grid;
    grid.Rows(3);
    grid.Cols(2);
    const int64_t before = grid.RowStart(grid.Rows());
    const int64_t widthBefore = grid.ColStart(grid.Cols());
    grid.Rows(6);
    grid.RowHeight(5, 1000);
    grid.RowHidden(4, true);
    grid.Cols(3);
    grid.ColHidden(2, true);
    grid.Cols(4);
    grid.ColWidth(3, 777);
    EXPECT_EQ(grid.RowStart(grid.Rows()), before + grid.RowHeight(0) + 1000);
    EXPECT_EQ(grid.ColStart(grid.Cols()), widthBefore + 777);
    grid.AddItem("a\tb");
    EXPECT_EQ(grid.RowStart(grid.Rows()), before + 2 * grid.RowHeight(0) + 1000);
}

// A connection keeps a sink attached while it lives, and going (before or after the grid) is safe.
TEST(FlexGridReentrancy, AConnectionDetachesItsSinkWhenItGoes) {
    std::map<std::string, int> calls;
    Listener listener(calls);
    auto grid = std::make_unique<FlexGrid>();
    {
        FlexGrid::Connection connection = grid->Advise(listener);
        EXPECT_TRUE(connection.Connected());
        grid->TextMatrix(1, 1, "x");
        EXPECT_EQ(calls["CellChanged"], 1);
    }
    grid->TextMatrix(1, 1, "y");
    EXPECT_EQ(calls["CellChanged"], 1);
    FlexGrid::Connection outlived = grid->Advise(listener);
    grid.reset();
    EXPECT_FALSE(outlived.Connected());
    outlived.Disconnect();
}

}  // namespace
}  // namespace orvex::flexgrid
