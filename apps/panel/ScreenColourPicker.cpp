/*
 * Chooses how this session picks a colour from the screen, trying the portal before X11 and
 * composing a message for the user when neither is available.
 */
#include "apps/panel/ScreenColourPicker.h"

#include "apps/panel/PortalColourPicker.h"
#include "apps/panel/X11PickMode.h"

#include <QGuiApplication>

namespace tintaro::panel {

ScreenPickerChoice chooseScreenColourPicker(QWidget* parent)
{
    // Filled when the portal check fails, which must have happened before the message below is
    // built.
    QString noPortal;
    if (PortalColourPicker::isOnBus(QDBusConnection::sessionBus(), &noPortal))
        return {std::make_unique<PortalColourPicker>(QDBusConnection::sessionBus(), parent), {}};
    if (X11PickMode::isAvailable())
        return {std::make_unique<X11PickMode>(), {}};
    return {nullptr,
        QStringLiteral("Picking from the screen needs a desktop portal or an X11 screen: %1, and the screen is "
                       "a \"%2\" one")
            .arg(noPortal, QGuiApplication::platformName())};
}

} // namespace tintaro::panel
