#include "platform/qt/VisibleBell.h"

#include <QAccessible>
#include <QApplication>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace tintaro::platform::qt {

namespace {

/// A frame drawn over the flashed widget, letting every click through.
class BellOutline final : public QWidget {
public:
    BellOutline(QWidget* flashed, QWidget* over) : QWidget(over), flashed_(flashed)
    {
        setObjectName(QStringLiteral("visibleBell"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        const int margin = VisibleBell::outlineWidth;
        const QRect around = over == flashed ? flashed->rect()
                                             : QRect(flashed->mapTo(over, QPoint(0, 0)), flashed->size());
        setGeometry(around.adjusted(-margin, -margin, margin, margin).intersected(over->rect()));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const int width = VisibleBell::outlineWidth;
        // The flashed widget's own highlight colour: the theme's, and one
        // that its text colours are chosen to stand out against.
        const QColor colour = flashed_ ? flashed_->palette().color(QPalette::Highlight) : palette().color(QPalette::Highlight);
        painter.setPen(QPen(colour, width));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(rect()).adjusted(width / 2.0, width / 2.0, -width / 2.0, -width / 2.0));
    }

private:
    QPointer<QWidget> flashed_;
};

} // namespace

QWidget* VisibleBell::flash()
{
    QWidget* focused = QApplication::focusWidget();
    if (!focused)
        return nullptr;
    QWidget* over = focused->isWindow() ? focused : focused->parentWidget();
    // One outline at a time: beeps in quick succession restart it.
    for (QWidget* earlier : over->findChildren<QWidget*>(QStringLiteral("visibleBell"), Qt::FindDirectChildrenOnly))
        delete earlier;
    auto* outline = new BellOutline(focused, over);
    outline->show();
    outline->raise();
    QTimer::singleShot(flashMs, outline, [outline] { outline->deleteLater(); });
    QAccessibleEvent alert(focused, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
    return outline;
}

} // namespace tintaro::platform::qt
