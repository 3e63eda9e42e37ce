#include "xmlviewer/PackedBytes.h"

#include <zlib.h>

#include "platform/runtime/Error.h"

namespace orvex::xmlviewer {

PackedBytes::PackedBytes(std::string_view bytes) : size_(bytes.size()) {
    runtime::OrOutOfMemory([&] { packed_.resize(compressBound(bytes.size())); });
    uLongf packed = packed_.size();
    // The fastest level: the bytes are packed on every load and unpacked seldom.
    if (compress2(reinterpret_cast<Bytef*>(packed_.data()), &packed, reinterpret_cast<const Bytef*>(bytes.data()),
                  bytes.size(), Z_BEST_SPEED) != Z_OK) {
        runtime::Raise(runtime::err::OutOfMemory);
    }
    // The bound is about the size of the bytes themselves: only what was written is kept.
    packed_.resize(packed);
    runtime::OrOutOfMemory([&] { packed_.shrink_to_fit(); });
}

std::string PackedBytes::Unpack() const {
    std::string bytes;
    runtime::OrOutOfMemory([&] { bytes.resize(size_); });
    uLongf size = size_;
    if (uncompress(reinterpret_cast<Bytef*>(bytes.data()), &size, reinterpret_cast<const Bytef*>(packed_.data()),
                   packed_.size()) != Z_OK) {
        runtime::Raise(runtime::err::OutOfMemory);
    }
    return bytes;
}

}  // namespace orvex::xmlviewer
