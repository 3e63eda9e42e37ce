#pragma once
#include <cassert>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/runtime/Object.h"

namespace orvex::runtime {

// The standard picture object: an in-memory picture with a size. Width and Height are in
// HIMETRIC units (hundredths of a millimetre), as the picture object reports them.
//
// A picture read from an image file (LoadPicture) also holds its pixels, so that screens and printers
// can draw it: PixelWidth x PixelHeight pixels, row by row from the top, each 0xAARRGGBB with its
// colour not premultiplied by its alpha. Its HIMETRIC size is that of its pixels at 96 dots per inch.
// A picture made from a size alone (as a stored form gives it back) has no pixels.
class StdPicture : public Object {
public:
    static constexpr int32_t PixelsPerInch = 96;
    static constexpr int32_t HimetricPerInch = 2540;

    StdPicture(int32_t widthHimetric, int32_t heightHimetric, int32_t type = 1)
        : width_(widthHimetric), height_(heightHimetric), type_(type) {}

    // A bitmap of its pixels; `argb` holds pixelWidth * pixelHeight of them.
    StdPicture(int32_t pixelWidth, int32_t pixelHeight, std::vector<uint32_t> argb)
        : width_(Himetric(pixelWidth)), height_(Himetric(pixelHeight)), type_(1), pixelWidth_(pixelWidth),
          pixelHeight_(pixelHeight), pixels_(std::move(argb)) {
        assert(pixelWidth > 0 && pixelHeight > 0 &&
               pixels_.size() == static_cast<size_t>(pixelWidth) * static_cast<size_t>(pixelHeight));
    }

    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }
    // 1 bitmap, 2 metafile, 3 icon.
    int32_t Type() const { return type_; }
    // A handle that is unique for the life of the process.
    intptr_t Handle() const { return reinterpret_cast<intptr_t>(this); }

    // The pixels, when the picture has them (else empty, and both sizes 0).
    bool HasPixels() const { return !pixels_.empty(); }
    int32_t PixelWidth() const { return pixelWidth_; }
    int32_t PixelHeight() const { return pixelHeight_; }
    const std::vector<uint32_t>& Pixels() const { return pixels_; }

private:
    static int32_t Himetric(int32_t pixels) {
        return static_cast<int32_t>((int64_t{pixels} * HimetricPerInch + PixelsPerInch / 2) / PixelsPerInch);
    }

    int32_t width_;
    int32_t height_;
    int32_t type_;
    int32_t pixelWidth_ = 0;
    int32_t pixelHeight_ = 0;
    std::vector<uint32_t> pixels_;
};

using StdPicturePtr = std::shared_ptr<StdPicture>;

}  // namespace orvex::runtime
