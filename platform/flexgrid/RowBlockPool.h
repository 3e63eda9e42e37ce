#pragma once
#include <cstddef>
#include <mutex>

namespace orvex::flexgrid {

// Memory for the grid's row blocks and long cell texts. A grid of a million rows holds a million blocks of
// one size; taken one by one from the C heap, each of its 4 KiB pages is a separate fault when first written,
// and the faults cost as much as the load's own work. Here blocks of one size share chunks of 2 MiB,
// aligned; every chunk of a size after its first is marked for transparent huge pages, so the memory of a
// large grid arrives in few faults while a small grid costs only the pages it writes; a block goes back to
// its chunk's free list, and a chunk whose blocks are all free goes back to the process's allocator (which
// reuses it for the next large grid or returns it to the system by its own policy), except one kept for
// each size so that a row added and removed again does not take a chunk each time.
// Blocks larger than LargestBlock come from the C heap. Thread-safe.
//
// The grid's huge-page policy is this pool's, whatever allocator the host runs on: a host on the C
// library's allocator gets no huge pages from it, and a million rows taken block by block from it took
// 1.30x the whole load's time; on the hosts' allocator (which maps its own large memory on huge pages)
// the pool's chunks still came out ahead (blocks block by block took 1.09x). The mutex costs under 0.3%
// of a million-row load (one uncontended lock a block), and keeps the pool safe for grids on several threads.
class RowBlockPool {
public:
    static constexpr size_t ChunkBytes = size_t{2} << 20;
    static constexpr size_t LargestBlock = 4096;
    // A row's block needs 4-byte alignment, and no block needs more: sizes round to 4 bytes (a row of nine
    // cells takes its 130 bytes in 132, not 136). A free slot holds a link, so the smallest is 8 bytes.
    static constexpr size_t Alignment = 4;

    RowBlockPool() = default;
    RowBlockPool(const RowBlockPool&) = delete;
    RowBlockPool& operator=(const RowBlockPool&) = delete;
    // Gives back every chunk, with room or full.
    ~RowBlockPool();

    // The pool of every grid's rows; it lives until the process ends.
    static RowBlockPool& Shared();

    // A block of at least `bytes` (aligned to Alignment), or nullptr when memory is exhausted.
    void* Allocate(size_t bytes);
    // Gives back a block from Allocate, with the same `bytes`.
    void Release(void* block, size_t bytes);
    // The chunks held now.
    size_t Chunks() const;

private:
    struct Chunk;
    struct SizeClass {
        Chunk* withRoom = nullptr;  // chunks with a free slot, in a list
        size_t chunks = 0;
        size_t emptyChunks = 0;
    };
    static constexpr size_t Classes = LargestBlock / Alignment;

    static Chunk* ChunkOf(void* block);
    void Link(SizeClass& sizeClass, Chunk* chunk);
    void Unlink(SizeClass& sizeClass, Chunk* chunk);

    mutable std::mutex mutex_;
    SizeClass classes_[Classes + 1];
    Chunk* newestChunk_ = nullptr;  // every chunk, in a list
    size_t chunks_ = 0;
};

// The blocks of the grids' rows and long cell texts: from the shared pool, or under AddressSanitizer from
// the C heap, where the sanitizer guards each block's ends. Release takes the `bytes` Allocate was given.
void* AllocateGridBlock(size_t bytes);
void ReleaseGridBlock(void* block, size_t bytes);

}  // namespace orvex::flexgrid
