#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "platform/flexgrid/FlexGrid.h"

// Searching a grid column for a text, with a find-next that goes on where the previous search stopped.
namespace orvex::datagrid::modGridFindFunctions {

// The find-next state. There is one per thread, shared by every grid of that thread, created empty and
// kept between searches; nothing clears it.
struct FindState {
    // The text of the last new search, upper-cased when that search asked for it.
    std::string SearchText;
    // The row where the last search stopped (its hit, or the last row it examined); none before the first
    // search and after a search that examined no row.
    std::optional<int32_t> LastRow;
    // The column given to the last new search.
    int32_t Col = 0;
    // The character position (from 1) of the hit within LastRow; 0 when that row held none.
    int16_t Pos = 0;
};

// This thread's find-next state.
FindState& CurrentFindState();

// A non-empty searchText starts a new search from the first data row; an empty one finds the next
// occurrence of the stored text, from the stored row and position, in the stored column when col is 0
// (another col is searched for this call only). Hidden rows and rows of height 0 are passed over. Letter
// case counts, except that forceUpperCase upper-cases the cell texts (and a new search's text). A hit is
// shown and selected: with the editor in an editable grid, by the selection mode otherwise. The search
// goes down only. Without a hit the person sees "No match found."; a find-next with nothing stored, or a
// search that examined no row, beeps. A hit beyond character 32767 raises overflow (6).
bool FindInGrid(flexgrid::FlexGrid& grid, int32_t col, bool forceUpperCase, const std::string& searchText);

}  // namespace orvex::datagrid::modGridFindFunctions
