/*
 * Gives large arrays whole 2 MiB-aligned blocks and asks the system to back them with huge pages.
 */
#include "platform/flexgrid/HugePageAllocator.h"

#include <sys/mman.h>

#include <cstdlib>

namespace orvex::flexgrid {

void* AllocateLargeBlock(size_t bytes) {
    if (bytes > std::numeric_limits<size_t>::max() - LargeBlock) throw std::bad_alloc();
    // Rounds up to whole blocks, so 3 MiB takes 4 MiB.
    const size_t whole = (bytes + LargeBlock - 1) / LargeBlock * LargeBlock;
    void* block = std::aligned_alloc(LargeBlock, whole);
    if (!block) throw std::bad_alloc();
    madvise(block, whole, MADV_HUGEPAGE);
    return block;
}

void FreeLargeBlock(void* block) noexcept { std::free(block); }

}  // namespace orvex::flexgrid
