/*
 * Turns keys and clicks on one colour into two callbacks: one uses the colour, the other asks for
 * the focus to move by a number of places. The swatch knows neither its place nor its neighbours.
 * Events it has no answer for go on to the base well, which also paints the colour and supplies
 * the data to copy.
 */
#include "apps/panel/HistorySwatch.h"

#include "apps/panel/ColourHistory.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>

#include <utility>

namespace tintaro::panel {

HistorySwatch::HistorySwatch(
    const QColor& colour, std::function<void()> use, std::function<void(int)> step, QWidget* parent)
    : ColorWell(parent), use_(std::move(use)), step_(std::move(step))
{
    // Its accessible name tells its place, colour and name: the strip sets it.
    setSpeaksColour(false);
    setColour(colour);
    setFocusPolicy(Qt::StrongFocus);
    setFixedSize(sizeHint());
    setCursor(Qt::PointingHandCursor);
}

bool HistorySwatch::event(QEvent* event)
{
    // Ctrl+C on a swatch copies that colour, not the panel's.
    if (event->type() == QEvent::ShortcutOverride
        && static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy)) {
        // Accepting the override makes Qt deliver the keys as an ordinary key press, which
        // keyPressEvent answers, instead of triggering a shortcut.
        event->accept();
        return true;
    }
    return ColorWell::event(event);
}

void HistorySwatch::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Copy)) {
        // The clipboard takes ownership of the data, hence the release.
        if (auto data = dragData())
            QApplication::clipboard()->setMimeData(data.release());
        return;
    }
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        use_();
        return;
    case Qt::Key_Left:
    case Qt::Key_Up:
        step_(-1);
        return;
    case Qt::Key_Right:
    case Qt::Key_Down:
        step_(1);
        return;
    case Qt::Key_Home:
        // The strip clamps steps to its ends, so one as large as the history's capacity lands on
        // the first swatch.
        step_(-ColourHistory::capacity);
        return;
    case Qt::Key_End:
        step_(ColourHistory::capacity);
        return;
    default:
        ColorWell::keyPressEvent(event);
    }
}

void HistorySwatch::mousePressEvent(QMouseEvent* event)
{
    pressed_ = event->button() == Qt::LeftButton;
    ColorWell::mousePressEvent(event);
}

void HistorySwatch::mouseReleaseEvent(QMouseEvent* event)
{
    // A press that became a drag has been taken by the drag.
    const bool click = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    pressed_ = false;
    ColorWell::mouseReleaseEvent(event);
    // Comes last, after the base class has finished with the release, because using the colour may
    // make the strip replace this swatch.
    if (click)
        use_();
}

void HistorySwatch::paintEvent(QPaintEvent* event)
{
    ColorWell::paintEvent(event);
    if (!hasFocus())
        return;
    QPainter painter(this);
    QPen pen(palette().color(QPalette::Highlight));
    pen.setWidth(2);
    painter.setPen(pen);
    // The 2-pixel pen is centred on the outline. Moved in by 1, it covers pixels 0 to 1 and 16 to
    // 17 of an 18-pixel swatch, so nothing is cut off.
    painter.drawRect(rect().adjusted(1, 1, -1, -1));
}

void HistorySwatch::focusInEvent(QFocusEvent* event)
{
    ColorWell::focusInEvent(event);
    // The frame depends on the focus, so gaining it needs a repaint, as losing it does.
    update();
}

void HistorySwatch::focusOutEvent(QFocusEvent* event)
{
    ColorWell::focusOutEvent(event);
    update();
}

} // namespace tintaro::panel
