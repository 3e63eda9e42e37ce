#include "platform/flexgrid/CompactText.h"

#include <cstring>
#include <limits>
#include <new>

#include "platform/flexgrid/RowBlockPool.h"
#include "platform/runtime/Error.h"

namespace orvex::flexgrid {

CompactText::CompactText(CompactText&& other) noexcept {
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
    std::memcpy(&block, bytes_, sizeof block);
    return block;
}

void CompactText::FreeBlock() {
    char* block = Block();
    uint32_t length = 0;
    std::memcpy(&length, block, sizeof length);
    ReleaseGridBlock(block, sizeof length + length);
}

void CompactText::Release() {
    if (IsOnHeap()) FreeBlock();
    std::memset(bytes_, 0, sizeof bytes_);
}

std::string_view CompactText::view() const {
    if (!IsOnHeap()) return {reinterpret_cast<const char*>(bytes_), bytes_[Tag]};
    const char* block = Block();
    uint32_t length = 0;
    std::memcpy(&length, block, sizeof length);
    return {block + sizeof length, length};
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
    if (text.size() > std::numeric_limits<uint32_t>::max()) runtime::Raise(runtime::err::OutOfMemory);
    const auto length = static_cast<uint32_t>(text.size());
    char* block = static_cast<char*>(AllocateGridBlock(sizeof length + length));
    if (!block) runtime::Raise(runtime::err::OutOfMemory);
    std::memcpy(block, &length, sizeof length);
    std::memcpy(block + sizeof length, text.data(), length);
    Release();
    std::memcpy(bytes_, &block, sizeof block);
    bytes_[Tag] = OnHeap;
}

}  // namespace orvex::flexgrid
