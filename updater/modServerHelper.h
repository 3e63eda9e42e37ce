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

// True when the file loads as a library and exports "DllRegisterServer". Loading runs the library's
// start-up code in the helper; the caller waits for it as long as it takes.
bool ExportsRegisterServer(const std::string& file);

// Runs the file's exported routine `entry` once in a helper. The caller waits as long as it takes
// for the library to load, then at most `waitMilliseconds` of the runtime clock for the routine to end.
// True when it ended within that time, whatever it returned. False when the file does not load, lacks
// the routine, the helper cannot start or dies first, or the wait runs out; the helper then goes on
// with the routine, its library loaded, until it ends.
bool RunEntryPoint(const std::string& file, const std::string& entry, int64_t waitMilliseconds);

}  // namespace orvex::updater::modServerHelper
