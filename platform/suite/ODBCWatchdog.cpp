#include "platform/suite/ODBCWatchdog.h"

#include <chrono>
#include <condition_variable>
#include <list>
#include <mutex>
#include <thread>

#include "platform/runtime/Clock.h"
#include "platform/suite/ODBCSession.h"

namespace orvex::suite {

struct ODBCWatch::Entry {
    ODBCSession* Session = nullptr;
    void* Statement = nullptr;
    int64_t Deadline = 0;  // on the process's clock, in milliseconds
    bool Fired = false;
};

namespace {

// The clock is looked at this often while calls are watched, and the thread ends after this long
// without any.
constexpr auto LookEvery = std::chrono::milliseconds(100);
constexpr auto IdleEnd = std::chrono::seconds(2);

// The watchdog's state lives as long as the process: its thread may still be waiting when the
// program ends.
struct Watchdog {
    std::mutex Mutex;
    std::condition_variable Changed;
    std::list<std::shared_ptr<ODBCWatch::Entry>> Entries;
    bool Running = false;

    void Run() {
        std::unique_lock lock(Mutex);
        for (;;) {
            if (Entries.empty() && !Changed.wait_for(lock, IdleEnd, [&] { return !Entries.empty(); })) {
                Running = false;
                return;
            }
            const int64_t now = runtime::CurrentClock().Milliseconds();
            for (const auto& entry : Entries) {
                if (!entry->Fired && now >= entry->Deadline) {
                    entry->Fired = true;
                    // Under the lock: the watched call's thread cannot end its watch, and so cannot free
                    // the statement, before the break-off is done.
                    entry->Session->BreakOff(entry->Statement);
                }
            }
            Changed.wait_for(lock, LookEvery);
        }
    }
};

Watchdog& TheWatchdog() {
    static Watchdog* watchdog = new Watchdog;
    return *watchdog;
}

}  // namespace

ODBCWatch::ODBCWatch(ODBCSession& session, void* statement, int32_t querySeconds) {
    if (querySeconds <= 0) return;
    entry_ = std::make_shared<Entry>();
    entry_->Session = &session;
    entry_->Statement = statement;
    entry_->Deadline =
        runtime::CurrentClock().Milliseconds() + (static_cast<int64_t>(querySeconds) + session.Grace()) * 1000;
    Watchdog& watchdog = TheWatchdog();
    std::lock_guard lock(watchdog.Mutex);
    watchdog.Entries.push_back(entry_);
    if (!watchdog.Running) {
        watchdog.Running = true;
        std::thread([&watchdog] { watchdog.Run(); }).detach();
    }
    watchdog.Changed.notify_all();
}

ODBCWatch::~ODBCWatch() {
    if (!entry_) return;
    Watchdog& watchdog = TheWatchdog();
    std::lock_guard lock(watchdog.Mutex);
    watchdog.Entries.remove(entry_);
    watchdog.Changed.notify_all();
}

bool ODBCWatch::Fired() const {
    if (!entry_) return false;
    Watchdog& watchdog = TheWatchdog();
    std::lock_guard lock(watchdog.Mutex);
    return entry_->Fired;
}

void ODBCWatch::WaitUntilWatching(size_t count) {
    Watchdog& watchdog = TheWatchdog();
    std::unique_lock lock(watchdog.Mutex);
    watchdog.Changed.wait(lock, [&] { return watchdog.Entries.size() >= count; });
}

}  // namespace orvex::suite
