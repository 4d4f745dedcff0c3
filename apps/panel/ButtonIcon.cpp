/*
 * Makes button icons in two ways: by converting a platform image, and by painting a colour wheel
 * from scratch. The conversion checks the buffer, wraps it as a QImage, copies it and then fits
 * the copy to the image's stated size.
 */
#include "apps/panel/ButtonIcon.h"

#include <QConicalGradient>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QRadialGradient>

#include <cmath>

namespace tintaro::panel {

QIcon iconFromImage(const platform::Image& image)
{
    const int width = image.pixelWidth();
    const int height = image.pixelHeight();
    // QImage reads straight from the buffer, so a shorter one would be read past its end. The
    // product is taken in size_t to keep it from overflowing int.
    if (!image.isValid() || width <= 0 || height <= 0
        || image.pixels().size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
        return {};
    // 0xAARRGGBB, not premultiplied, is QImage's ARGB32 as it is.
    const QImage pixels(reinterpret_cast<const uchar*>(image.pixels().data()), width, height,
        static_cast<qsizetype>(width) * 4, QImage::Format_ARGB32);
    // The wrapping QImage does not own its memory; the copy does.
    QImage drawn = pixels.copy();
    const bool sized = image.width() >= 1.0 && image.height() >= 1.0 && image.width() <= 512.0 && image.height() <= 512.0;
    if (sized) {
        const QSize size(static_cast<int>(std::lround(image.width())), static_cast<int>(std::lround(image.height())));
        // 64 by 64 pixels with a stated size of 32 by 32 are shrunk to fit, or else cropped to the
        // top left quarter. A crop larger than the pixels is filled up with transparency.
        if (image.scalesWhenResized())
            drawn = drawn.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        else
            drawn = drawn.copy(QRect(QPoint(0, 0), size));
    }
    return QIcon(QPixmap::fromImage(drawn));
}

QIcon standardPageIcon()
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QConicalGradient hues(16, 16, 0);
    // Seven stops, 60 degrees of hue apart; the modulo turns the last 360 into 0, so the wheel
    // closes on the red it began with.
    for (int step = 0; step <= 6; ++step)
        hues.setColorAt(step / 6.0, QColor::fromHsv((step * 60) % 360, 255, 255));
    painter.setBrush(hues);
    painter.setPen(QPen(QColor(0, 0, 0, 90), 1));
    painter.drawEllipse(QRectF(2.5, 2.5, 27, 27));
    QRadialGradient white(16, 16, 13.5);
    white.setColorAt(0, Qt::white);
    white.setColorAt(1, QColor(255, 255, 255, 0));
    painter.setBrush(white);
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QRectF(2.5, 2.5, 27, 27));
    return QIcon(pixmap);
}

} // namespace tintaro::panel
