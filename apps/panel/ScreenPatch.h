#pragma once

#include <QImage>
#include <QPoint>

class QScreen;

namespace tintaro::panel {

/// A few pixels of the screen around one point, read from the screen when
/// asked: what the pick mode's magnifier shows and the pixel a pick takes.
/// Reading costs what the patch holds, whatever the size of the screens.
struct ScreenPatch {
    QImage image;   // the screen's device pixels; null when no screen is under the point
    QPoint centre;  // the device pixel under the point, in `image`

    /// Up to `radius` device pixels on each side of the one under `global`
    /// (a point of the virtual desktop of `desktop`), from the screen under
    /// it; cut off at that screen's edges, so `centre` need not be the
    /// middle of the image.
    static ScreenPatch around(const QScreen& desktop, QPoint global, int radius);

    bool valid() const { return image.valid(centre); }
};

} // namespace tintaro::panel
