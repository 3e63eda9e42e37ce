#pragma once
#include <cstdint>
#include <string>

namespace orvex::updater::modRegSvr32 {

// Longest wait, in milliseconds of the runtime clock, for an entry point to finish.
inline constexpr int64_t EntryPointWait = 10000;

// Runs the file's "DllRegisterServer" (or, when `unregister`, "DllUnregisterServer") once in a helper
// process of its own (modServerHelper), so that the file as it is on disk now runs, and waits for the
// entry point at most EntryPointWait. True when the entry point ran to its end in that time, whatever
// result it reports itself. False for a file that a search for normal files does not find, that does
// not load, that lacks the entry point, or when the helper cannot start, or the wait runs out; a helper
// still running after the wait keeps its library loaded until the entry point ends.
bool CallServerEntry(const std::string& file, bool unregister);
bool RegisterServer(const std::string& file);
bool UnregisterServer(const std::string& file);

}  // namespace orvex::updater::modRegSvr32
