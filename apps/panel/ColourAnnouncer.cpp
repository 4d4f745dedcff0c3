#include "apps/panel/ColourAnnouncer.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace tintaro::panel {

namespace {

/// The announcer as readers see it: a notification named by its text.
class AccessibleAnnouncer final : public QAccessibleWidget {
public:
    explicit AccessibleAnnouncer(ColourAnnouncer* announcer)
        : QAccessibleWidget(announcer, QAccessible::Notification)
    {
    }

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Name)
            return static_cast<const QLabel*>(widget())->text();
        return QAccessibleWidget::text(kind);
    }
};

QAccessibleInterface* announcerInterface(const QString& className, QObject* object)
{
    if (className == QLatin1String(ColourAnnouncer::staticMetaObject.className()))
        if (auto* announcer = qobject_cast<ColourAnnouncer*>(object))
            return new AccessibleAnnouncer(announcer);
    return nullptr;
}

} // namespace

ColourAnnouncer::ColourAnnouncer(QWidget* parent) : QLabel(parent)
{
    static const bool installed = [] {
        QAccessible::installFactory(&announcerInterface);
        return true;
    }();
    (void)installed;
    setObjectName(QStringLiteral("colourAnnouncer"));
    setTextFormat(Qt::PlainText);
    setAccessibleDescription(QStringLiteral("Colour changes"));
    // Out of every layout and drawn nowhere; it takes no focus and no clicks.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(0, 0, 1, 1);
}

void ColourAnnouncer::announce(const QString& text)
{
    if (!QAccessible::isActive())
        return;
    // The same text again is still news (the same name after a paste): the
    // name is cleared first, so that it changes.
    if (this->text() == text)
        setText(QString());
    setText(text);
    QAccessibleEvent shown(this, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
}

void ColourAnnouncer::paintEvent(QPaintEvent*) {}

} // namespace tintaro::panel
