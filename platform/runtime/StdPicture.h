#pragma once
#include <cstdint>
#include <memory>

#include "platform/runtime/Object.h"

namespace orvex::runtime {

// The standard picture object: an in-memory picture with a size. Width and Height are in
// HIMETRIC units (hundredths of a millimetre), as the picture object reports them.
class StdPicture : public Object {
public:
    StdPicture(int32_t widthHimetric, int32_t heightHimetric, int32_t type = 1)
        : width_(widthHimetric), height_(heightHimetric), type_(type) {}

    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }
    // 1 bitmap, 2 metafile, 3 icon.
    int32_t Type() const { return type_; }
    // A handle that is unique for the life of the process.
    intptr_t Handle() const { return reinterpret_cast<intptr_t>(this); }

private:
    int32_t width_;
    int32_t height_;
    int32_t type_;
};

using StdPicturePtr = std::shared_ptr<StdPicture>;

}  // namespace orvex::runtime
