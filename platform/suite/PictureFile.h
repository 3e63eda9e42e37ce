#pragma once
#include <string>

#include "platform/runtime/StdPicture.h"

namespace orvex::suite {

// LoadPicture: the picture in an image file, with its pixels (see StdPicture). The file is a Windows
// bitmap (BMP: 1, 4, 8, 16, 24 or 32 bits per pixel, uncompressed or with bit-field masks, bottom-up or
// top-down) or a PNG image, told apart by its first bytes, not by its name. The path is a Windows-form
// path as the file statements take it, and raises their errors (53, 76, 70, 75); a file of another kind,
// a damaged one, or one of more than MaxPixels pixels raises 481 "Invalid picture".
namespace PictureFile {

inline constexpr int64_t MaxPixels = int64_t{1} << 26;

runtime::StdPicturePtr LoadPicture(const std::string& fileName);

}  // namespace PictureFile
}  // namespace orvex::suite
