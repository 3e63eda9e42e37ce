#pragma once
#include <cstdint>

// The scroll bar's size, for fitting a control to its cells.
namespace orvex::datagrid::modGridScrollbarFunctions {

// Width of a vertical scroll bar in pixels (the system metric SM_CXVSCROLL).
int32_t GetVScrollBarWidth();

}  // namespace orvex::datagrid::modGridScrollbarFunctions
