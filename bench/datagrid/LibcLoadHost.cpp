// The whole-process load's host on the C library's allocator: one LoadSQL of the bench table, then the end.
// The loading benchmark starts it with ORVEX_DATABASE naming its table.
#include <memory>

#include "bench/support/LoadingDatabase.h"
#include "platform/forms/ScriptedDriver.h"

int main() { return orvex::bench::LoadOnce(std::make_shared<orvex::forms::ScriptedDriver>()); }
