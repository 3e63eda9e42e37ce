#pragma once
#include <QImage>

#include "platform/runtime/StdPicture.h"

namespace orvex::desktop {

// A picture's pixels as a Qt image. The image borrows the picture's pixels (no copy): it is valid while
// the picture lives. A picture without pixels gives a null image.
QImage ToQImage(const runtime::StdPicture& picture);

}  // namespace orvex::desktop
