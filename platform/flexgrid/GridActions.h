#pragma once
#include <cstdint>
#include <string>

#include "platform/flexgrid/FlexGrid.h"
#include "platform/forms/ScriptedDriver.h"

namespace orvex::flexgrid {

// The person's mouse and keys on a grid, queued on the scripted person like the forms layer's own
// actions and performed when their turn comes. As with a button, nothing happens while the grid
// cannot take input (hidden or disabled). `form` names the window the grid is on (empty for a grid
// on no window).
namespace GridActions {

forms::ScriptedDriver::Action& ClickCell(forms::ScriptedDriver& person, std::string form, FlexGridPtr grid,
                                         int32_t row, int32_t col, int16_t button = flexLeftButton,
                                         int16_t shift = 0);
forms::ScriptedDriver::Action& DblClickCell(forms::ScriptedDriver& person, std::string form, FlexGridPtr grid,
                                            int32_t row, int32_t col);
forms::ScriptedDriver::Action& ClickAt(forms::ScriptedDriver& person, std::string form, FlexGridPtr grid, float x,
                                       float y, int16_t button = flexLeftButton, int16_t shift = 0);
forms::ScriptedDriver::Action& MoveMouse(forms::ScriptedDriver& person, std::string form, FlexGridPtr grid, float x,
                                         float y);
forms::ScriptedDriver::Action& Key(forms::ScriptedDriver& person, std::string form, FlexGridPtr grid,
                                   int16_t keyCode, int16_t shift = 0);
forms::ScriptedDriver::Action& Type(forms::ScriptedDriver& person, std::string form, FlexGridPtr grid,
                                    std::string text);

}  // namespace GridActions
}  // namespace orvex::flexgrid
