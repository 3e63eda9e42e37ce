#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

namespace orvex::suite {

class ODBCSession;

// Watches one driver call on a statement for as long as the object lives: when the call is still
// running its query timeout plus the session's grace after it began (on the process's clock), a
// watchdog thread breaks the session off under it (ODBCSession::BreakOff), so that a server that no
// longer answers cannot hang the program. Timeout 0 watches nothing, as it lets the statement run for
// ever.
class ODBCWatch {
public:
    ODBCWatch(ODBCSession& session, void* statement, int32_t querySeconds);
    ~ODBCWatch();
    ODBCWatch(const ODBCWatch&) = delete;
    ODBCWatch& operator=(const ODBCWatch&) = delete;

    // True when the watchdog broke the session off under the call.
    bool Fired() const;

    // Blocks until at least count calls are being watched (for a test that must know a statement has
    // begun before it moves the clock).
    static void WaitUntilWatching(size_t count);

    struct Entry;

private:
    std::shared_ptr<Entry> entry_;
};

}  // namespace orvex::suite
