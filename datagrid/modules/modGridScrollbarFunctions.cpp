/*
 * Asks the system for the vertical scroll bar width on every call; nothing is cached.
 */
#include "datagrid/modules/modGridScrollbarFunctions.h"

#include "platform/win32/SystemInfo.h"

namespace orvex::datagrid::modGridScrollbarFunctions {

int32_t GetVScrollBarWidth() { return win32::GetSystemMetrics(win32::SM_CXVSCROLL); }

}  // namespace orvex::datagrid::modGridScrollbarFunctions
