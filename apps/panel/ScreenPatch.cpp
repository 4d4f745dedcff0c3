#include "apps/panel/ScreenPatch.h"

#include <QPixmap>
#include <QRectF>
#include <QScreen>

#include <cmath>

namespace tintaro::panel {

namespace {

// A logical position times the ratio can come out a hair short of the whole
// device pixel it stands for (1.1 is not exact): that pixel is meant.
constexpr double roundingSlack = 1e-6;

int pixelFloor(double devicePosition)
{
    return int(std::floor(devicePosition + roundingSlack));
}

int pixelCeil(double devicePosition)
{
    return int(std::ceil(devicePosition - roundingSlack));
}

/// A screen and its device pixels.
struct ScreenPixels {
    QScreen* screen = nullptr;
    QRect pixels;
};

/// Where Qt starts grabbing for a logical offset from a screen's corner:
/// the offset times the ratio, rounded as QPoint rounds.
QPoint grabOrigin(QPoint logicalOffset, qreal ratio)
{
    return logicalOffset * ratio;
}

/// Qt keeps a screen's top left corner in device pixels and divides its size
/// by the ratio, rounded, so that size cannot be read back from the logical
/// one (at 1.5, 683 is 1024 or 1025): the device pixels left in a grab from
/// the screen's last logical pixel to its edges tell the rest.
QSize deviceSizeOf(QScreen& screen)
{
    const QSize logical = screen.geometry().size();
    const qreal ratio = screen.devicePixelRatio();
    if (ratio == 1.0)
        return logical;
    const QPoint last(logical.width() - 1, logical.height() - 1);
    const QPixmap corner = screen.grabWindow(0, last.x(), last.y(), -1, -1);
    if (corner.isNull())
        return {qRound(logical.width() * ratio), qRound(logical.height() * ratio)};
    const QPoint start = grabOrigin(last, ratio);
    return {start.x() + corner.width(), start.y() + corner.height()};
}

ScreenPixels screenHolding(const QScreen& desktop, QPoint pixel)
{
    for (QScreen* screen : desktop.virtualSiblings()) {
        const QRect logical = screen->geometry();
        const qreal ratio = screen->devicePixelRatio();
        const QPoint offset = pixel - logical.topLeft();
        if (offset.x() < 0 || offset.y() < 0)
            continue;
        // A logical size of n is a device size in [(n - 1/2) ratio, (n + 1/2) ratio):
        // only a screen that may hold the pixel is asked for its exact size.
        const auto perhapsWithin = [ratio](int at, int logicalSize) { return at < (logicalSize + 0.5) * ratio; };
        if (!perhapsWithin(offset.x(), logical.width()) || !perhapsWithin(offset.y(), logical.height()))
            continue;
        const QRect exact(logical.topLeft(), deviceSizeOf(*screen));
        if (exact.contains(pixel))
            return {screen, exact};
    }
    return {};
}

/// The screen whose logical rectangle holds `global`, else `desktop`.
const QScreen& screenUnderPoint(const QScreen& desktop, QPointF global)
{
    for (const QScreen* screen : desktop.virtualSiblings()) {
        const QRectF logical(screen->geometry().topLeft(), QSizeF(screen->geometry().size()));
        if (logical.contains(global))
            return *screen;
    }
    return desktop;
}

} // namespace

QRect ScreenPatch::screenPixelsAt(const QScreen& desktop, QPoint pixel)
{
    return screenHolding(desktop, pixel).pixels;
}

QPoint ScreenPatch::pixelAt(const QScreen& desktop, QPointF global)
{
    const QScreen& screen = screenUnderPoint(desktop, global);
    const QPoint origin = screen.geometry().topLeft();
    const qreal ratio = screen.devicePixelRatio();
    return origin + QPoint(pixelFloor((global.x() - origin.x()) * ratio), pixelFloor((global.y() - origin.y()) * ratio));
}

QPoint ScreenPatch::pointAt(const QScreen& desktop, QPoint pixel)
{
    const ScreenPixels holding = screenHolding(desktop, pixel);
    const QScreen& screen = holding.screen ? *holding.screen : desktop;
    const QPoint origin = screen.geometry().topLeft();
    const qreal ratio = screen.devicePixelRatio();
    const QPoint offset = pixel - origin;
    return origin + QPoint(int(std::floor(offset.x() / ratio)), int(std::floor(offset.y() / ratio)));
}

QRect ScreenPatch::pixelsCovering(const QScreen& desktop, const QRect& global)
{
    const QScreen& screen = screenUnderPoint(desktop, QRectF(global).center());
    const QPoint origin = screen.geometry().topLeft();
    const qreal ratio = screen.devicePixelRatio();
    const QPoint start = global.topLeft() - origin;
    const QPoint end = global.bottomRight() + QPoint(1, 1) - origin;
    return QRect(origin + QPoint(pixelFloor(start.x() * ratio), pixelFloor(start.y() * ratio)),
        origin + QPoint(pixelCeil(end.x() * ratio) - 1, pixelCeil(end.y() * ratio) - 1));
}

ScreenPatch ScreenPatch::around(const QScreen& desktop, QPoint pixel, int radius)
{
    if (radius < 0)
        return {};
    const ScreenPixels holding = screenHolding(desktop, pixel);
    if (!holding.screen)
        return {};
    // From here on, device pixels of the screen, from its top left corner.
    const QPoint corner = holding.pixels.topLeft();
    const QPoint wantedPixel = pixel - corner;
    const QRect wanted = (QRect(pixel - QPoint(radius, radius), QSize(2 * radius + 1, 2 * radius + 1)) & holding.pixels)
                             .translated(-corner);
    // Qt grabs in logical points: the smallest rectangle of them holding
    // those pixels, and one more to the right and below where Qt's rounding
    // of the size can fall a pixel short.
    const qreal ratio = holding.screen->devicePixelRatio();
    const int slack = ratio == 1.0 ? 0 : 1;
    const QPoint start(int(std::floor(wanted.left() / ratio)), int(std::floor(wanted.top() / ratio)));
    const QPoint end(pixelCeil((wanted.right() + 1) / ratio) + slack, pixelCeil((wanted.bottom() + 1) / ratio) + slack);
    const QImage grabbed
        = holding.screen->grabWindow(0, start.x(), start.y(), end.x() - start.x(), end.y() - start.y()).toImage();
    if (grabbed.isNull())
        return {};
    const QPoint grabbedAt = grabOrigin(start, ratio);
    const QRect kept = QRect(grabbedAt, grabbed.size()) & wanted;
    if (!kept.contains(wantedPixel))
        return {};
    QImage image = grabbed.copy(kept.translated(-grabbedAt)).convertToFormat(QImage::Format_RGB32);
    image.setDevicePixelRatio(1.0);
    return {std::move(image), wantedPixel - kept.topLeft()};
}

} // namespace tintaro::panel
