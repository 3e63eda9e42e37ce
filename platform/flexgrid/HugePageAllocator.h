#pragma once
#include <cstddef>
#include <limits>
#include <new>

namespace orvex::flexgrid {

// Blocks of LargeBlock bytes or more, aligned to it and backed by huge pages where the system allows them;
// std::bad_alloc when there is no memory. A block is given back with the size it was asked with.
inline constexpr size_t LargeBlock = size_t{2} << 20;
void* AllocateLargeBlock(size_t bytes);
void FreeLargeBlock(void* block) noexcept;

// The allocator of a grid's large arrays (the records of its rows): an array of LargeBlock bytes or more
// is a large block, so that the system maps the rows of a large grid 2 MiB at a time instead of taking a
// page fault for every 4 KiB of them, whichever allocator the host program runs on. Smaller arrays come
// from operator new.
template <class T>
struct HugePageAllocator {
    using value_type = T;

    HugePageAllocator() = default;
    template <class U>
    HugePageAllocator(const HugePageAllocator<U>&) noexcept {}  // NOLINT(google-explicit-constructor)

    T* allocate(size_t count) {
        if (count > std::numeric_limits<size_t>::max() / sizeof(T)) throw std::bad_array_new_length();
        const size_t bytes = count * sizeof(T);
        return static_cast<T*>(bytes < LargeBlock ? ::operator new(bytes) : AllocateLargeBlock(bytes));
    }
    void deallocate(T* array, size_t count) noexcept {
        if (count * sizeof(T) < LargeBlock) ::operator delete(array);
        else FreeLargeBlock(array);
    }
    friend bool operator==(const HugePageAllocator&, const HugePageAllocator&) = default;
};

}  // namespace orvex::flexgrid
