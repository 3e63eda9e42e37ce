#pragma once
// How much of what a large structure held stays resident once it is freed.
#include <unistd.h>

#include <cstddef>
#include <fstream>
#include <functional>
#include <memory>
#include <vector>

namespace orvex::testing {

// The bytes of this process resident in memory now.
inline size_t ResidentBytes() {
    size_t size = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> size >> resident;
    return resident * static_cast<size_t>(::sysconf(_SC_PAGESIZE));
}

struct Residence {
    size_t Freed = 0;     // resident bytes once the structure is freed
    size_t Returned = 0;  // and once `afterwards` has run
};

// Builds two structures of many blocks of 64 KiB (the bytes given each) with every page written, made
// block by block in turn, as a grid's rows are made between the nodes of the document they show; frees
// the first structure and runs `afterwards` while the second stays.
inline Residence ResidenceAfterFreeing(size_t bytes, const std::function<void()>& afterwards) {
    constexpr size_t Block = 64 * 1024;
    std::vector<std::unique_ptr<char[]>> freed, kept;
    freed.reserve(bytes / Block + 1);
    kept.reserve(bytes / Block + 1);
    for (size_t made = 0; made < bytes; made += Block) {
        freed.push_back(std::make_unique<char[]>(Block));
        kept.push_back(std::make_unique<char[]>(Block));
    }
    freed.clear();
    Residence residence;
    residence.Freed = ResidentBytes();
    afterwards();
    residence.Returned = ResidentBytes();
    return residence;
}

}  // namespace orvex::testing
