#pragma once

#include "platform/image/Image.h"

#include <QIcon>

namespace tintaro::panel {

/// A picker's button image as an icon: its pixels drawn at the image's
/// size (scaled when the image says so). Null for an image without pixels.
QIcon iconFromImage(const platform::Image& image);

/// The built-in standard page's button: a small colour wheel.
QIcon standardPageIcon();

} // namespace tintaro::panel
