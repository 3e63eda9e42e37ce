#include "platform/desktop/Pictures.h"

namespace orvex::desktop {

// The picture keeps each pixel as one 32-bit 0xAARRGGBB, not premultiplied: Qt's ARGB32 exactly.
QImage ToQImage(const runtime::StdPicture& picture) {
    if (!picture.HasPixels()) return {};
    return QImage(reinterpret_cast<const uchar*>(picture.Pixels().data()), picture.PixelWidth(), picture.PixelHeight(),
                  picture.PixelWidth() * 4, QImage::Format_ARGB32);
}

}  // namespace orvex::desktop
