/*
 * Shows one colour, speaks it to assistive technology and lets it be dragged out. A changed colour
 * repaints the well and announces a new name, whose text is built only when it is asked for. A
 * left press leaves its position in pressedAt_, and later moves either drop it or turn it into a
 * drag.
 */
#include "platform/qt/ColorWell.h"

#include "platform/qt/AccessibleColourWell.h"
#include "platform/qt/ColourMimeData.h"

#include <QAccessible>
#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

namespace tintaro::platform::qt {

ColorWell::ColorWell(QWidget* parent) : QFrame(parent)
{
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setMinimumSize(16, 12);
    installColourWellAccessibility();
}

void ColorWell::setNamer(Namer namer)
{
    namer_ = std::move(namer);
    // The spoken text may change with the namer although the colour stays.
    tellNameChanged();
}

QString ColorWell::spokenColour() const
{
    if (!colour_.isValid())
        return QStringLiteral("no colour");
    QString spoken = colour_.name(QColor::HexRgb);
    // Alpha 128 gives 50.2 and is spoken as 50 percent; 254 rounds up to 100 percent.
    if (colour_.alpha() < 255)
        spoken += QStringLiteral(" at %1 percent opacity").arg(qRound(colour_.alphaF() * 100));
    if (namer_) {
        const QString name = namer_(colour_);
        if (!name.isEmpty())
            spoken += QStringLiteral(", ") + name;
    }
    return spoken;
}

void ColorWell::tellNameChanged()
{
    // The name is made when asked for: nothing is named while no client listens.
    if (!speaksColour_ || !QAccessible::isActive())
        return;
    QAccessibleEvent changed(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&changed);
}

std::unique_ptr<QMimeData> ColorWell::dragData() const
{
    return colour_.isValid() ? colourMimeData(colour_) : nullptr;
}

void ColorWell::mousePressEvent(QMouseEvent* event)
{
    // Only marks the start, so that a plain click does not become a drag.
    if (event->button() == Qt::LeftButton && colour_.isValid())
        pressedAt_ = event->position().toPoint();
    QFrame::mousePressEvent(event);
}

void ColorWell::mouseMoveEvent(QMouseEvent* event)
{
    // No release is handled here, so a mark left by a finished click is dropped at the first move
    // without the left button.
    if (!pressedAt_ || !(event->buttons() & Qt::LeftButton)) {
        pressedAt_.reset();
        QFrame::mouseMoveEvent(event);
        return;
    }
    // Adds the distances across and down: with a start distance of 10, a move of 6 and 5 counts as
    // 11 and begins the drag.
    if ((event->position().toPoint() - *pressedAt_).manhattanLength() < QApplication::startDragDistance())
        return;
    // Cleared before exec(), which returns only when the drag is over, so that no later move
    // starts a second one from the same press.
    pressedAt_.reset();
    QPixmap patch(24, 24);
    // Drawn without alpha, like the colour that the drag carries.
    patch.fill(QColor(colour_.red(), colour_.green(), colour_.blue()));
    auto* drag = new QDrag(this);
    // QDrag takes ownership of the data, hence release().
    drag->setMimeData(dragData().release());
    drag->setPixmap(patch);
    drag->setHotSpot(QPoint(12, 12));
    drag->exec(Qt::CopyAction);
}

void ColorWell::setColour(const QColor& colour)
{
    if (colour == colour_)
        return;
    colour_ = colour;
    update();
    tellNameChanged();
}

void ColorWell::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    const QRect inside = contentsRect().adjusted(1, 1, -1, -1);
    if (!colour_.isValid()) {
        painter.fillRect(inside, palette().base());
        painter.setPen(palette().color(QPalette::Mid));
        painter.drawLine(inside.topLeft(), inside.bottomRight());
        painter.drawLine(inside.topRight(), inside.bottomLeft());
        return;
    }
    if (colour_.alpha() < 255) {
        // A checkerboard behind a translucent colour shows how much it lets through.
        const int cell = 6;
        // Cells count from the inner corner: the one at offset (6, 0) sums to 1 and is grey, the
        // one at (6, 6) sums to 2 and is white. The intersection trims cells that would run over
        // the right or bottom edge.
        for (int y = inside.top(); y <= inside.bottom(); y += cell)
            for (int x = inside.left(); x <= inside.right(); x += cell)
                painter.fillRect(QRect(x, y, cell, cell).intersected(inside),
                    ((x - inside.left()) / cell + (y - inside.top()) / cell) % 2 ? Qt::lightGray : Qt::white);
    }
    // Blends over the checkerboard when translucent, so it has to come last.
    painter.fillRect(inside, colour_);
}

} // namespace tintaro::platform::qt
