/*
 * Watches drag and drop events across the application and, for those in its own window that carry
 * a readable colour, accepts them itself and sets the panel's colour on the drop.
 */
#include "apps/panel/ColourDropTarget.h"

#include "apps/panel/HostColourPanel.h"
#include "apps/panel/PanelColour.h"

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QWidget>

namespace tintaro::panel {

ColourDropTarget::ColourDropTarget(HostColourPanel& panel, const PanelColourReader& reader, QWidget& window)
    : QObject(&window), panel_(panel), reader_(reader), window_(window)
{
    window.setAcceptDrops(true);
    // A text field would take a colour text as text: drops are looked at
    // before they reach whatever widget is under them.
    qApp->installEventFilter(this);
}

ColourDropTarget::~ColourDropTarget()
{
    qApp->removeEventFilter(this);
}

bool ColourDropTarget::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
        return false;
    if (!watched->isWidgetType() || static_cast<QWidget*>(watched)->window() != &window_)
        return false;
    // QDragEnterEvent and QDragMoveEvent derive from QDropEvent, so the cast holds for all three
    // types let through above.
    auto* drop = static_cast<QDropEvent*>(event);
    const std::optional<QColor> colour = drop->mimeData() ? colourFromMimeData(*drop->mimeData(), reader_) : std::nullopt;
    if (!colour)
        return false;
    // Copy, whatever was proposed, so that the source is not told to remove its data as after a
    // move. Enter and move are accepted too, or no drop would follow.
    drop->setDropAction(Qt::CopyAction);
    drop->accept();
    if (type == QEvent::Drop)
        panel_.setColor(panelColourOf(*colour));
    return true;
}

} // namespace tintaro::panel
