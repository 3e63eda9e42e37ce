#include "platform/runtime/FreedMemory.h"

#include <malloc.h>

#include <cstddef>

// The hosts' allocator's control, present only in a program that runs on that allocator.
extern "C" int mallctl(const char* name, void* oldValue, size_t* oldLength, void* newValue, size_t newLength)
    __attribute__((weak));

namespace orvex::runtime {

void ReturnFreedMemory() {
    if (mallctl != nullptr) {
        // Every arena's unused pages at once: arena 4096 stands for all of them.
        mallctl("arena.4096.purge", nullptr, nullptr, nullptr, 0);
        return;
    }
    malloc_trim(0);
}

}  // namespace orvex::runtime
