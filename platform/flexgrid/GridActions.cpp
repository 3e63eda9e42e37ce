/*
 * Each action builds a description and a lambda over the grid, and Queue hands both to the
 * scripted driver. The Visible and Enabled check happens when the action runs, not when it is
 * queued. Cell actions compute the cell's centre at run time and send a mouse move to that point
 * before the click, as a real pointer would.
 */
#include "platform/flexgrid/GridActions.h"

#include <functional>

namespace orvex::flexgrid::GridActions {
namespace {

forms::ScriptedDriver::Action& Queue(forms::ScriptedDriver& person, std::string description, std::string form,
                                     FlexGridPtr grid, std::function<void(FlexGrid&)> act) {
    return person.Do(std::move(description), std::move(form),
                     [grid = std::move(grid), act = std::move(act)](forms::Application&, forms::Form*) {
                         if (grid->Visible() && grid->Enabled()) act(*grid);
                     });
}

// Formats a cell for a description, for example row 2, col 3 gives "2,3".
std::string Cell(int32_t row, int32_t col) { return std::to_string(row) + "," + std::to_string(col); }

}  // namespace

forms::ScriptedDriver::Action& ClickCell(forms::ScriptedDriver& person, std::string form, FlexGridPtr grid,
                                         int32_t row, int32_t col, int16_t button, int16_t shift) {
    return Queue(person, "click grid cell " + Cell(row, col), std::move(form), std::move(grid), [=](FlexGrid& g) {
        // The centre is computed when the action runs, so rows added or resized after queuing are
        // taken into account.
        const auto [x, y] = g.CellCenter(row, col);
        g.UserMouseMove(x, y);
        g.UserClick(x, y, button, shift);
    });
}

forms::ScriptedDriver::Action& DblClickCell(forms::ScriptedDriver& person, std::string form, FlexGridPtr grid,
                                            int32_t row, int32_t col) {
    return Queue(person, "double-click grid cell " + Cell(row, col), std::move(form), std::move(grid),
                 [=](FlexGrid& g) {
                     const auto [x, y] = g.CellCenter(row, col);
                     g.UserMouseMove(x, y);
                     // The double-click is sent without a preceding single click and with no
                     // button or shift.
                     g.UserDblClick(x, y);
                 });
}

forms::ScriptedDriver::Action& ClickAt(forms::ScriptedDriver& person, std::string form, FlexGridPtr grid, float x,
                                       float y, int16_t button, int16_t shift) {
    return Queue(person, "click grid at a point", std::move(form), std::move(grid), [=](FlexGrid& g) {
        g.UserMouseMove(x, y);
        g.UserClick(x, y, button, shift);
    });
}

forms::ScriptedDriver::Action& MoveMouse(forms::ScriptedDriver& person, std::string form, FlexGridPtr grid, float x,
                                         float y) {
    return Queue(person, "move the mouse over the grid", std::move(form), std::move(grid),
                 [=](FlexGrid& g) { g.UserMouseMove(x, y); });
}

forms::ScriptedDriver::Action& Key(forms::ScriptedDriver& person, std::string form, FlexGridPtr grid,
                                   int16_t keyCode, int16_t shift) {
    return Queue(person, "key " + std::to_string(keyCode) + " on the grid", std::move(form), std::move(grid),
                 [=](FlexGrid& g) { g.UserKey(keyCode, shift); });
}

forms::ScriptedDriver::Action& Type(forms::ScriptedDriver& person, std::string form, FlexGridPtr grid,
                                    std::string text) {
    return Queue(person, "type \"" + text + "\" on the grid", std::move(form), std::move(grid),
                 [text](FlexGrid& g) { g.UserType(text); });
}

}  // namespace orvex::flexgrid::GridActions
