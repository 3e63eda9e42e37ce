/*
 * Keeps a cell's text either inside its 12 bytes or in a pool block sized exactly to the text, in
 * the layout the header describes. All-zero bytes are the empty inline text, which is why moves
 * and Release zero them. Block and HeapLength read the heap form back, and assign writes it.
 */
#include "platform/flexgrid/CompactText.h"

#include <cstring>
#include <new>

#include "platform/flexgrid/RowBlockPool.h"
#include "platform/runtime/Error.h"

namespace orvex::flexgrid {

CompactText::CompactText(CompactText&& other) noexcept {
    // Zeroing the source leaves it as the empty inline text, so its destructor has nothing to give
    // back.
    std::memcpy(bytes_, other.bytes_, sizeof bytes_);
    std::memset(other.bytes_, 0, sizeof other.bytes_);
}

CompactText& CompactText::operator=(const CompactText& other) {
    if (this != &other) assign(other.view());
    return *this;
}

CompactText& CompactText::operator=(CompactText&& other) noexcept {
    if (this != &other) {
        Release();
        std::memcpy(bytes_, other.bytes_, sizeof bytes_);
        std::memset(other.bytes_, 0, sizeof other.bytes_);
    }
    return *this;
}

char* CompactText::Block() const {
    char* block = nullptr;
    // The address is copied out byte by byte because it sits in a char array that need not be
    // aligned for a pointer.
    std::memcpy(&block, bytes_, sizeof block);
    return block;
}

size_t CompactText::HeapLength() const {
    // The three low bytes are little-endian and the tag's low 7 bits are bits 24 to 30, so length
    // 0x12345678 is kept as 78 56 34 with tag 0x92.
    return size_t{bytes_[LengthAt]} | size_t{bytes_[LengthAt + 1]} << 8 | size_t{bytes_[LengthAt + 2]} << 16 |
           static_cast<size_t>(bytes_[Tag] & ~OnHeap) << 24;
}

void CompactText::FreeBlock() { ReleaseGridBlock(Block(), HeapLength()); }

void CompactText::Release() {
    if (IsOnHeap()) FreeBlock();
    std::memset(bytes_, 0, sizeof bytes_);
}

std::string_view CompactText::view() const {
    if (!IsOnHeap()) return {reinterpret_cast<const char*>(bytes_), bytes_[Tag]};
    return {Block(), HeapLength()};
}

void CompactText::assign(std::string_view text) {
    if (text.size() <= InlineCapacity) {
        // Built aside first (the text may be this object's own) and stored in one copy of all 12 bytes.
        unsigned char next[sizeof bytes_] = {};
        if (!text.empty()) std::memcpy(next, text.data(), text.size());
        next[Tag] = static_cast<unsigned char>(text.size());
        if (IsOnHeap()) FreeBlock();
        std::memcpy(bytes_, next, sizeof bytes_);
        return;
    }
    if (text.size() > MaxLength) runtime::Raise(runtime::err::OutOfMemory);
    const size_t length = text.size();
    // The new block is filled before the old text is released, so text lying in this object's own
    // block is still readable while it is copied. If allocation fails, the old text stays in
    // place.
    char* block = static_cast<char*>(AllocateGridBlock(length));
    if (!block) runtime::Raise(runtime::err::OutOfMemory);
    std::memcpy(block, text.data(), length);
    Release();
    std::memcpy(bytes_, &block, sizeof block);
    bytes_[LengthAt] = static_cast<unsigned char>(length);
    bytes_[LengthAt + 1] = static_cast<unsigned char>(length >> 8);
    bytes_[LengthAt + 2] = static_cast<unsigned char>(length >> 16);
    bytes_[Tag] = static_cast<unsigned char>(OnHeap | length >> 24);
}

}  // namespace orvex::flexgrid
