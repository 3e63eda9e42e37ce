#include "platform/flexgrid/RowBlockPool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

namespace orvex::flexgrid {
namespace {

// Blocks of one size fill a chunk, then the next; each block is aligned, writable and apart from
// every other; a block given back is handed out again before the chunk grows.
TEST(RowBlockPool, BlocksOfOneSizeShareChunksAndFreedSlotsComeBackFirst) {
    RowBlockPool pool;
    constexpr size_t Bytes = 184;  // a row of ten cells
    constexpr size_t Slot = (Bytes + RowBlockPool::Alignment - 1) / RowBlockPool::Alignment * RowBlockPool::Alignment;
    const size_t perChunk = RowBlockPool::ChunkBytes / Slot;
    std::vector<void*> blocks;
    for (size_t i = 0; i < perChunk + 10; ++i) {
        void* block = pool.Allocate(Bytes);
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % RowBlockPool::Alignment, 0u);
        std::memset(block, static_cast<int>(i), Bytes);
        blocks.push_back(block);
    }
    EXPECT_EQ(pool.Chunks(), 2u);
    for (size_t i = 0; i < blocks.size(); ++i) {
        EXPECT_EQ(static_cast<unsigned char*>(blocks[i])[Bytes - 1], static_cast<unsigned char>(i)) << i;
    }
    EXPECT_EQ(std::set<void*>(blocks.begin(), blocks.end()).size(), blocks.size());
    void* freed = blocks[7];
    pool.Release(freed, Bytes);
    EXPECT_EQ(pool.Allocate(Bytes), freed);
    for (void* block : blocks) pool.Release(block, Bytes);
    EXPECT_EQ(pool.Chunks(), 1u);  // one empty chunk is kept for the size
    for (int i = 0; i < 3; ++i) pool.Release(pool.Allocate(Bytes), Bytes);
    EXPECT_EQ(pool.Chunks(), 1u);
}

// Each size has chunks of its own; blocks larger than the pool serves come from the heap.
TEST(RowBlockPool, SizesKeepApartAndLargeBlocksComeFromTheHeap) {
    RowBlockPool pool;
    void* small = pool.Allocate(1);
    void* row = pool.Allocate(184);
    void* wide = pool.Allocate(RowBlockPool::LargestBlock);
    void* huge = pool.Allocate(RowBlockPool::LargestBlock + 1);
    ASSERT_TRUE(small && row && wide && huge);
    EXPECT_EQ(pool.Chunks(), 3u);
    std::memset(huge, 1, RowBlockPool::LargestBlock + 1);
    pool.Release(huge, RowBlockPool::LargestBlock + 1);
    pool.Release(wide, RowBlockPool::LargestBlock);
    pool.Release(row, 184);
    pool.Release(small, 1);
    EXPECT_EQ(pool.Chunks(), 3u);  // each size keeps its one empty chunk
}

// A pool that goes gives back every chunk it holds, the full ones with blocks still handed out too (the
// sanitizer build's leak check finds any left behind).
TEST(RowBlockPool, APoolThatGoesGivesBackFullChunksToo) {
    constexpr size_t Bytes = 4096;
    const size_t perChunk = (RowBlockPool::ChunkBytes - 64) / Bytes;
    RowBlockPool pool;
    for (size_t i = 0; i < 2 * perChunk + 1; ++i) ASSERT_NE(pool.Allocate(Bytes), nullptr);
    pool.Allocate(24);
    EXPECT_EQ(pool.Chunks(), 4u);  // two full, one with room, one of the other size
}

}  // namespace
}  // namespace orvex::flexgrid
