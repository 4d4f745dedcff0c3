/*
 * Draws the magnifier of a screen pick: a grid of enlarged pixels around one image pixel, below it
 * a swatch with the colour's text, then its description in words. placeFor chooses where the box
 * stands beside the cursor, and paint fills a box of that kind from top to bottom. The vertical
 * offsets in descriptionArea must match the grid and text row that paint lays out.
 */
#include "apps/panel/PickMagnifier.h"

#include "naming/describe/ColourDescription.h"
#include "naming/text/ColourText.h"

#include <QPainter>
#include <QPalette>

namespace tintaro::panel {

namespace {

constexpr int cursorGap = 20;

/// Black or white, whichever stands out on `colour`.
QColor contrastingWith(const QColor& colour)
{
    // The weights add up to 1000, so the result stays within 0 to 255. Pure red gives 76 and gets
    // white; pure green gives 149 and gets black.
    const int luma = (colour.red() * 299 + colour.green() * 587 + colour.blue() * 114) / 1000;
    return luma > 127 ? Qt::black : Qt::white;
}

} // namespace

QRect PickMagnifier::placeFor(QPoint cursor, const QRect& bounds)
{
    const QSize extent = size();
    QPoint corner = cursor + QPoint(cursorGap, cursorGap);
    // Each axis flips on its own, so near the right edge the box moves left of the cursor but
    // stays below it.
    if (corner.x() + extent.width() > bounds.right())
        corner.setX(cursor.x() - cursorGap - extent.width());
    if (corner.y() + extent.height() > bounds.bottom())
        corner.setY(cursor.y() - cursorGap - extent.height());
    return QRect(corner, extent);
}

QRect PickMagnifier::descriptionArea(const QRect& area)
{
    // The 1 is the frame line above the grid.
    const int top = area.top() + 1 + cellsAcross * cellSize + textHeight;
    return QRect(area.left() + 3, top, cellsAcross * cellSize - 4, descriptionHeight - 2);
}

void PickMagnifier::paint(QPainter& painter, const QRect& area, const QImage& image, QPoint pixel, const QColor& picked,
    const QPalette& palette)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(area, palette.color(QPalette::Window));

    const int half = cellsAcross / 2;
    const QRect grid(area.topLeft() + QPoint(1, 1), QSize(cellsAcross * cellSize, cellsAcross * cellSize));
    for (int row = 0; row < cellsAcross; ++row) {
        for (int column = 0; column < cellsAcross; ++column) {
            // The offset puts `pixel` in the cell at index `half`: with 11 cells, half is 5 and
            // column 0 reads five pixels to its left. Near the image's edge some sources fall
            // outside it, and those cells take the window colour.
            const QPoint source = pixel + QPoint(column - half, row - half);
            const QColor colour = image.valid(source) ? image.pixelColor(source) : palette.color(QPalette::Window);
            painter.fillRect(QRect(grid.topLeft() + QPoint(column * cellSize, row * cellSize), QSize(cellSize, cellSize)),
                colour);
        }
    }

    // The grid between the pixels, faint enough not to change how they look.
    painter.setPen(QColor(128, 128, 128, 110));
    for (int line = 1; line < cellsAcross; ++line) {
        const int x = grid.left() + line * cellSize;
        const int y = grid.top() + line * cellSize;
        painter.drawLine(x, grid.top(), x, grid.bottom());
        painter.drawLine(grid.left(), y, grid.right(), y);
    }

    const QRect middle(grid.topLeft() + QPoint(half * cellSize, half * cellSize), QSize(cellSize, cellSize));
    painter.setPen(QPen(contrastingWith(picked), 2));
    // The pen is two pixels wide, so the outline is drawn inset to stay within the middle cell.
    painter.drawRect(middle.adjusted(1, 1, -1, -1));

    const QRect textArea(grid.left(), grid.bottom() + 1, grid.width(), textHeight);
    // The right inset leaves a square of side textHeight - 8, whatever the row's width.
    painter.fillRect(textArea.adjusted(4, 4, -(textArea.width() - textHeight + 4), -4), picked);
    painter.setPen(palette.color(QPalette::WindowText));
    const QString text = QString::fromStdString(naming::writeColourText(picked.red(), picked.green(), picked.blue()));
    painter.drawText(textArea.adjusted(textHeight, 0, 0, 0), Qt::AlignCenter, text);

    // The description, in smaller type, on as many of its two lines as it needs.
    const naming::ColourDescription description = naming::describeColour({picked.red(), picked.green(), picked.blue()});
    const std::string_view family = naming::nameOfHueFamily(description.family);
    QFont small = painter.font();
    // A font sized in pixels reports a point size of -1, which cannot be scaled, so it keeps its
    // size.
    if (small.pointSizeF() > 0)
        small.setPointSizeF(small.pointSizeF() * 0.85);
    painter.setFont(small);
    painter.drawText(descriptionArea(area), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
        QString::fromLatin1(description.designation.data(), static_cast<qsizetype>(description.designation.size()))
            + QStringLiteral(" · ") + QString::fromLatin1(family.data(), static_cast<qsizetype>(family.size())));

    painter.setPen(palette.color(QPalette::WindowText));
    painter.setBrush(Qt::NoBrush);
    // A one-pixel outline covers one pixel more than its rectangle each way; without the
    // adjustment the right and bottom lines would fall outside `area`.
    painter.drawRect(area.adjusted(0, 0, -1, -1));
    painter.restore();
}

} // namespace tintaro::panel
