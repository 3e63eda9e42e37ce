#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace orvex::flexgrid {

// A cell's text in 12 bytes: up to 11 bytes kept inline, longer text in one block of exactly its bytes
// from the grids' block pool, beside the rows' blocks, with its length kept inline. Text longer than
// 2 GiB - 1 bytes fails with error 7.
class CompactText {
public:
    static constexpr size_t InlineCapacity = 11;

    CompactText() = default;
    CompactText(std::string_view text) { assign(text); }
    CompactText(const CompactText& other) { assign(other.view()); }
    CompactText(CompactText&& other) noexcept;
    CompactText& operator=(const CompactText& other);
    CompactText& operator=(CompactText&& other) noexcept;
    CompactText& operator=(std::string_view text) {
        assign(text);
        return *this;
    }
    // Nothing is cleared on the way out: only a text in a block has anything to give back.
    ~CompactText() {
        if (IsOnHeap()) FreeBlock();
    }

    std::string_view view() const;
    operator std::string_view() const { return view(); }
    std::string str() const { return std::string(view()); }
    bool empty() const { return bytes_[Tag] == 0; }
    // The longest text kept.
    static constexpr size_t MaxLength = 0x7FFFFFFF;
    void clear() { assign(std::string_view()); }
    void assign(std::string_view text);
    void assign(const char* text, size_t length) { assign(std::string_view(text, length)); }

    friend bool operator==(const CompactText& a, std::string_view b) { return a.view() == b; }

private:
    // Inline, the last byte holds the length. A text on the heap keeps the block's address in the first 8
    // bytes and its length in the next 3 and the last byte's low 7 bits, the last byte's high bit set.
    static constexpr size_t Tag = InlineCapacity;
    static constexpr unsigned char OnHeap = 0x80;
    static constexpr size_t LengthAt = sizeof(char*);
    static_assert(LengthAt + 3 == Tag && MaxLength >> 24 < OnHeap, "the address, the length and the tag fit");

    bool IsOnHeap() const { return (bytes_[Tag] & OnHeap) != 0; }
    char* Block() const;
    size_t HeapLength() const;
    void FreeBlock();  // gives the block back, leaving the bytes as they are
    void Release();

    unsigned char bytes_[12] = {};
};

}  // namespace orvex::flexgrid
