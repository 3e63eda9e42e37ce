#pragma once
#include <map>
#include <memory>

namespace orvex::suite {

// The connection of a key (a connection string, a folder), shared by the calling thread's users while
// any of them holds it: open() makes it when none is held, or when the one held is closed or lost.
// Connections are not shared between threads, since each is used by one thread at a time.
template <class ConnectionType, class Key, class Open>
std::shared_ptr<ConnectionType> SharedByThread(const Key& key, Open open) {
    thread_local std::map<Key, std::weak_ptr<ConnectionType>> shared;
    std::erase_if(shared, [](const auto& entry) { return entry.second.expired(); });
    std::shared_ptr<ConnectionType> connection = shared[key].lock();
    if (!connection || !connection->Usable()) {
        connection = open();
        shared[key] = connection;
    }
    return connection;
}

}  // namespace orvex::suite
