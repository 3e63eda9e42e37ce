#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace orvex::xmlviewer {

// Bytes held deflated until they are asked for again: the text of an indented record file takes about a
// twentieth of its size. Packing and unpacking fail with error 7 when there is no memory for them.
class PackedBytes {
public:
    explicit PackedBytes(std::string_view bytes);

    // The bytes as they were given.
    std::string Unpack() const;

private:
    std::string packed_;
    size_t size_;
};

}  // namespace orvex::xmlviewer
