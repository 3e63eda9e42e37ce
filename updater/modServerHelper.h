#pragma once
#include <cstdint>
#include <string>

namespace orvex::updater::modServerHelper {

// Self-registration runs in a helper program of its own, "orvexregsvr" beside this program, one short
// process per call. Every call therefore loads the file as it is on disk now, whatever an earlier
// build of it left pinned in memory (a unique symbol of a C++ library keeps an image loaded for the
// life of its process), and an entry point that outlasts its wait keeps only its own process, with its
// library, alive until it ends.

// The name of the helper program, looked for in this program's folder.
inline constexpr const char* HelperName = "orvexregsvr";

// Longest wait, in milliseconds of the runtime clock, for the helper to load a library (its start-up
// code included): a helper still loading then is stopped. Only a file that is no library of this
// machine (a pipe, a device) or a library whose start-up code never ends takes that long.
inline constexpr int64_t LoadWait = 60000;

// True when the file is a regular file that loads as a library and exports "DllRegisterServer".
// Loading runs the library's start-up code in the helper; the caller waits for it at most LoadWait.
bool ExportsRegisterServer(const std::string& file);

// Runs the file's exported routine `entry` once in a helper. The caller waits at most LoadWait for the
// library to load, then at most `waitMilliseconds` of the runtime clock for the routine to end. True
// when it ended within that time, whatever it returned. False when the file does not load, lacks the
// routine, the helper cannot start or dies first, or a wait runs out; after the second wait the helper
// goes on with the routine, its library loaded, until it ends.
bool RunEntryPoint(const std::string& file, const std::string& entry, int64_t waitMilliseconds);

// What the last call on this thread has to report for the log, once: a wait that ran out. Empty when
// every wait ended in time.
std::string TakeWaitProblem();

}  // namespace orvex::updater::modServerHelper
