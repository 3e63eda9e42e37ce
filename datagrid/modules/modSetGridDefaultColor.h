#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "platform/flexgrid/FlexGrid.h"
#include "platform/runtime/Variant.h"

// The suite's grid look: the per-user colour scheme "GridColors", the outline-level colour table and the
// routines that give any grid the standard look, protect its cells by colour and point the user at a cell.
namespace orvex::datagrid::modSetGridDefaultColor {

// The cell-state colours: a protected cell has this fore colour, a dead cell this back colour.
inline constexpr int32_t ForeColorProtected = 0x800000;
inline constexpr int32_t BackColorDead = 0xA5A5A5;
inline constexpr int32_t ForeColorUnprotected = 0;

// The colour scheme in the per-user settings store.
inline constexpr const char* GridColorsApp = "Tolvane, Ltd\\ORVEX";
inline constexpr const char* GridColorsSection = "GridColors";
inline constexpr int32_t BuiltInBackColor = 0xC2BFA5;
inline constexpr int32_t BuiltInBackColorAlternate = 0xD5DCD9;
// Built-in back colours of outline levels 0 to 7.
inline constexpr std::array<int32_t, 8> BuiltInLevelColors = {0xB5B68F, 0xC4BEA0, 0xC8CDB7, 0xCDDCCC,
                                                              0xDBEFD9, 0xDCFAEB, 0xDEF1EB, 0xF0FFFF};
// The built-in scheme has no colour of its own for level 8: it gets white, the colour that rows deeper
// than the table get on an outline grid.
inline constexpr int32_t BuiltInLevel8Color = 0xFFFFFF;

// "GridLevel<level + 1>BackColor": the key of an outline level's colour.
std::string GridLevelKey(int level);
// Reads one colour of the scheme: the stored text converted as numeric text (error 13 when it is no
// number, 6 when it does not fit 32 bits), or defaultColor when the key is missing.
int32_t ReadGridColor(const std::string& key, int32_t defaultColor);

// Back colours of outline levels 0 to 8, one table per thread, all 0 until SetGridDefaultColor runs
// on that thread.
using LevelColorTable = std::array<int32_t, 9>;
LevelColorTable& GridLevelColors();
// The table entry of a level; error 9 outside 0 to 8.
int32_t GridLevelColor(int level);

// Bold header rows, focus rectangle by editability, scroll tracking, and with clearRows the data rows
// removed.
void SetGridDefaults(flexgrid::FlexGrid& grid, bool clearRows);
// Reads the colour scheme into GridLevelColors, colours the grid (its back colours only without an
// outline bar) and then SetGridDefaults.
void SetGridDefaultColor(flexgrid::FlexGrid& grid, bool clearRows);

// Every data cell outside the fixed rows and columns gets the protected colour.
void ProtectGridCells(flexgrid::FlexGrid& grid);
// Every data row of one column gets the protected colour.
void ProtectGridColumn(flexgrid::FlexGrid& grid, int32_t col);
// A check box in the cell, checked when testValue equals positiveValue by the variant rules, centred.
void SetGridCheckBox(flexgrid::FlexGrid& grid, int32_t row, int32_t col, const runtime::Variant& testValue,
                     const runtime::Variant& positiveValue);
// Every Boolean column of the row set to False.
void SetDefaultBooleans(flexgrid::FlexGrid& grid, int32_t row);
// Points at the cell (each step's failure ignored), shows errorMsg when there is one, and with
// reopenEditor opens the editor again where the cell and the grid allow it.
void ShowGridCellError(flexgrid::FlexGrid& grid, int32_t row, int32_t col, const std::string& errorMsg,
                       const std::string& messageType, bool reopenEditor);

}  // namespace orvex::datagrid::modSetGridDefaultColor
