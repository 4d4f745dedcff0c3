#pragma once

#include <QImage>
#include <QPoint>
#include <QPointF>
#include <QRect>

class QScreen;

namespace tintaro::panel {

/// A few pixels of the screen around one device pixel, read from the screen
/// when asked: what the pick mode's magnifier shows and the pixel a pick
/// takes. Reading costs what the patch holds, whatever the size of the
/// screens.
///
/// Device pixels are the X server's own coordinates, those of the root
/// window: the pointer's position and a warp are given in them. At a scale
/// factor other than 1, Qt's logical points cannot name each of them (at 2,
/// logical 50 is device 100 and 101 has no point of its own). Every
/// conversion between the two is here, for the screens of the virtual
/// desktop of `desktop`.
struct ScreenPatch {
    QImage image;   // the screen's device pixels; null when no screen is under the pixel
    QPoint centre;  // the device pixel asked for, in `image`

    /// Up to `radius` device pixels on each side of `pixel`, from the screen
    /// that holds it; cut off at that screen's edges, so `centre` need not
    /// be the middle of the image.
    static ScreenPatch around(const QScreen& desktop, QPoint pixel, int radius);

    bool valid() const { return image.valid(centre); }

    /// The device pixels of the screen that holds `pixel`; empty when none does.
    static QRect screenPixelsAt(const QScreen& desktop, QPoint pixel);
    /// The device pixel under `global`, a logical point (as events give it).
    static QPoint pixelAt(const QScreen& desktop, QPointF global);
    /// The logical point at `pixel`, for placing a window beside it.
    static QPoint pointAt(const QScreen& desktop, QPoint pixel);
    /// The device pixels that a logical rectangle covers, even in part.
    static QRect pixelsCovering(const QScreen& desktop, const QRect& global);
};

} // namespace tintaro::panel
