#pragma once

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>

class QPainter;
class QPalette;

namespace tintaro::panel {

/// The magnifier of the pick mode: the pixels around the one under the
/// cursor, enlarged on a grid with that pixel outlined, its colour text
/// below, and below that its description in plain words and hue family.
class PickMagnifier {
public:
    static constexpr int cellsAcross = 11;  // odd, so that one cell is the middle
    static constexpr int cellSize = 11;
    static constexpr int textHeight = 24;
    static constexpr int descriptionHeight = 30;  // two lines of small text

    /// The magnifier's size on the screen.
    static QSize size()
    {
        return {cellsAcross * cellSize + 2, cellsAcross * cellSize + textHeight + descriptionHeight + 2};
    }

    /// Where the description goes within a magnifier at `area`.
    static QRect descriptionArea(const QRect& area);

    /// Where it goes for a cursor at `cursor`: below and right of it, turned
    /// to the other side where that would leave `bounds`.
    static QRect placeFor(QPoint cursor, const QRect& bounds);

    /// Paints it at `area`, showing the pixels of `image` around `pixel`
    /// (outside the image: the window colour) and the colour `picked`.
    static void paint(QPainter& painter, const QRect& area, const QImage& image, QPoint pixel, const QColor& picked,
        const QPalette& palette);
};

} // namespace tintaro::panel
