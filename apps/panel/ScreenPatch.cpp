#include "apps/panel/ScreenPatch.h"

#include <QPixmap>
#include <QRect>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace tintaro::panel {

namespace {

QScreen* screenUnder(const QScreen& desktop, QPoint global)
{
    for (QScreen* screen : desktop.virtualSiblings())
        if (screen->geometry().contains(global))
            return screen;
    return nullptr;
}

} // namespace

ScreenPatch ScreenPatch::around(const QScreen& desktop, QPoint global, int radius)
{
    QScreen* screen = screenUnder(desktop, global);
    if (!screen || radius < 0)
        return {};
    // Logical points of the screen map to its device pixels by its ratio,
    // from its top left corner. Everything below counts in device pixels of
    // the screen and converts at the grab alone.
    const QRect logical = screen->geometry();
    const qreal ratio = screen->devicePixelRatio();
    const QPoint offset = global - logical.topLeft();
    const QPoint pixel(int(std::floor(offset.x() * ratio)), int(std::floor(offset.y() * ratio)));
    const QRect screenPixels(QPoint(0, 0), QSize(int(std::ceil(logical.width() * ratio)),
                                               int(std::ceil(logical.height() * ratio))));
    const QRect wanted = QRect(pixel - QPoint(radius, radius), QSize(2 * radius + 1, 2 * radius + 1)) & screenPixels;
    if (wanted.isEmpty())
        return {};
    // The logical rectangle holding those pixels, relative to the screen.
    const int left = int(std::floor(wanted.left() / ratio));
    const int top = int(std::floor(wanted.top() / ratio));
    const int right = int(std::ceil((wanted.right() + 1) / ratio));
    const int bottom = int(std::ceil((wanted.bottom() + 1) / ratio));
    QImage image = screen->grabWindow(0, left, top, right - left, bottom - top).toImage();
    if (image.isNull())
        return {};
    image = image.convertToFormat(QImage::Format_RGB32);
    image.setDevicePixelRatio(1.0);
    const QPoint imageOrigin(int(std::lround(left * ratio)), int(std::lround(top * ratio)));
    return {std::move(image), pixel - imageOrigin};
}

} // namespace tintaro::panel
