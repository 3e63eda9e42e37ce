#include "platform/flexgrid/RowBlockPool.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/runtime/Sanitizers.h"

namespace orvex::flexgrid {

// A chunk starts with this record; its slots follow, all of one size. Slots never handed out lie past
// `bumped`; slots handed out and given back are in the free list, linked through their first bytes (copied
// in and out: a slot is aligned for a row's block, not for a pointer).
struct RowBlockPool::Chunk {
    Chunk* previous = nullptr;  // the chunks of its size with room
    Chunk* next = nullptr;
    Chunk* olderChunk = nullptr;  // every chunk the pool holds, full or not
    Chunk* newerChunk = nullptr;
    void* freeList = nullptr;
    uint32_t slot = 0;
    uint32_t bumped = 0;  // offset of the first slot never handed out
    uint32_t live = 0;    // slots handed out now
    bool linked = false;

    static constexpr size_t FirstSlot = 64;
    bool HasRoom() const { return freeList || bumped + slot <= ChunkBytes; }
};

constexpr size_t SmallestSlot = 2 * RowBlockPool::Alignment;
static_assert(sizeof(void*) <= SmallestSlot, "a free slot holds the link to the next");
static_assert(RowBlockPool::ChunkBytes <= UINT32_MAX, "offsets in a chunk fit its record's fields");

namespace {

// The size class of a block: its bytes in units of Alignment, at least a link's (a free slot holds one).
size_t ClassOf(size_t bytes) {
    return std::max(SmallestSlot, bytes + RowBlockPool::Alignment - 1) / RowBlockPool::Alignment;
}

void* NextFree(void* slot) {
    void* next = nullptr;
    std::memcpy(&next, slot, sizeof next);
    return next;
}

void LinkFree(void* slot, void* next) { std::memcpy(slot, &next, sizeof next); }

// ChunkBytes of memory aligned to ChunkBytes, from the process's allocator, which keeps a chunk given
// back for the next one or returns it to the system by its own policy. A chunk marked `huge` is backed by
// huge pages where the system allows them; any other is kept on ordinary pages even where the allocator
// asks huge pages for all its memory, so that a size with a few blocks costs the pages they take, not
// 2 MiB.
void* TakeChunk(bool huge) {
    void* memory = std::aligned_alloc(RowBlockPool::ChunkBytes, RowBlockPool::ChunkBytes);
    if (memory) madvise(memory, RowBlockPool::ChunkBytes, huge ? MADV_HUGEPAGE : MADV_NOHUGEPAGE);
    return memory;
}

}  // namespace

RowBlockPool::~RowBlockPool() {
    while (Chunk* chunk = newestChunk_) {
        newestChunk_ = chunk->olderChunk;
        std::free(chunk);
    }
}

RowBlockPool& RowBlockPool::Shared() {
    // Never destroyed: rows held by other objects of static lifetime may be freed after it would be.
    static RowBlockPool* const pool = new RowBlockPool;
    return *pool;
}

RowBlockPool::Chunk* RowBlockPool::ChunkOf(void* block) {
    return reinterpret_cast<Chunk*>(reinterpret_cast<uintptr_t>(block) & ~(ChunkBytes - 1));
}

void RowBlockPool::Link(SizeClass& sizeClass, Chunk* chunk) {
    chunk->previous = nullptr;
    chunk->next = sizeClass.withRoom;
    if (sizeClass.withRoom) sizeClass.withRoom->previous = chunk;
    sizeClass.withRoom = chunk;
    chunk->linked = true;
}

void RowBlockPool::Unlink(SizeClass& sizeClass, Chunk* chunk) {
    if (chunk->previous) chunk->previous->next = chunk->next;
    else sizeClass.withRoom = chunk->next;
    if (chunk->next) chunk->next->previous = chunk->previous;
    chunk->previous = chunk->next = nullptr;
    chunk->linked = false;
}

void* RowBlockPool::Allocate(size_t bytes) {
    if (bytes > LargestBlock) return std::malloc(bytes);
    const size_t index = ClassOf(bytes);
    std::lock_guard lock(mutex_);
    SizeClass& sizeClass = classes_[index];
    Chunk* chunk = sizeClass.withRoom;
    if (!chunk) {
        // A size's first chunk takes ordinary pages as its slots are first written, so a small grid
        // costs only the pages it uses; a size that needs more chunks is a large grid.
        void* memory = TakeChunk(sizeClass.chunks > 0);
        if (!memory) return nullptr;
        static_assert(sizeof(Chunk) <= Chunk::FirstSlot, "a chunk's record lies before its first slot");
        chunk = new (memory) Chunk;
        chunk->olderChunk = newestChunk_;
        if (newestChunk_) newestChunk_->newerChunk = chunk;
        newestChunk_ = chunk;
        chunk->slot = static_cast<uint32_t>(index * Alignment);
        chunk->bumped = Chunk::FirstSlot;
        ++chunks_;
        ++sizeClass.chunks;
        ++sizeClass.emptyChunks;
        Link(sizeClass, chunk);
    }
    if (chunk->live == 0) --sizeClass.emptyChunks;
    void* block;
    if (chunk->freeList) {
        block = chunk->freeList;
        chunk->freeList = NextFree(block);
    } else {
        block = reinterpret_cast<char*>(chunk) + chunk->bumped;
        chunk->bumped += chunk->slot;
    }
    ++chunk->live;
    if (!chunk->HasRoom()) Unlink(sizeClass, chunk);
    return block;
}

void RowBlockPool::Release(void* block, size_t bytes) {
    if (!block) return;
    if (bytes > LargestBlock) return std::free(block);
    std::lock_guard lock(mutex_);
    SizeClass& sizeClass = classes_[ClassOf(bytes)];
    Chunk* chunk = ChunkOf(block);
    LinkFree(block, chunk->freeList);
    chunk->freeList = block;
    if (!chunk->linked) Link(sizeClass, chunk);
    if (--chunk->live > 0) return;
    if (sizeClass.emptyChunks == 0) {
        ++sizeClass.emptyChunks;
        return;
    }
    Unlink(sizeClass, chunk);
    if (chunk->olderChunk) chunk->olderChunk->newerChunk = chunk->newerChunk;
    if (chunk->newerChunk) chunk->newerChunk->olderChunk = chunk->olderChunk;
    else newestChunk_ = chunk->olderChunk;
    std::free(chunk);
    --chunks_;
    --sizeClass.chunks;
}

size_t RowBlockPool::Chunks() const {
    std::lock_guard lock(mutex_);
    return chunks_;
}

void* AllocateGridBlock(size_t bytes) {
#ifdef ORVEX_ADDRESS_SANITIZER
    return std::malloc(bytes);
#else
    return RowBlockPool::Shared().Allocate(bytes);
#endif
}

void ReleaseGridBlock(void* block, size_t bytes) {
#ifdef ORVEX_ADDRESS_SANITIZER
    (void)bytes;
    std::free(block);
#else
    RowBlockPool::Shared().Release(block, bytes);
#endif
}

}  // namespace orvex::flexgrid
