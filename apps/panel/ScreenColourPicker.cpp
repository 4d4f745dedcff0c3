/*
 * Asks for the desktop portal on the session bus first, then for the X11 pick mode, and returns a
 * null picker with the reasons against both when neither can be used.
 */
#include "apps/panel/ScreenColourPicker.h"

#include "apps/panel/PortalColourPicker.h"
#include "apps/panel/WindowSystemCheck.h"
#include "apps/panel/X11PickMode.h"

#include <QGuiApplication>

namespace tintaro::panel {

ScreenPickerChoice chooseScreenColourPicker(QWidget* parent)
{
    QString noPortal;
    if (PortalColourPicker::isOnBus(QDBusConnection::sessionBus(), &noPortal))
        return {std::make_unique<PortalColourPicker>(QDBusConnection::sessionBus(), parent), {}};
    if (X11PickMode::isAvailable())
        return {std::make_unique<X11PickMode>(), {}};
    // Without a window system (a pick run with no display) Qt names no platform.
    const QString platform = QGuiApplication::platformName();
    const QString screen = platform.isEmpty() ? QString::fromStdString(whyNoDisplay())
                                              : QStringLiteral("the screen is a \"%1\" one").arg(platform);
    // Both texts go in by one `arg` call, so a "%2" inside the portal's reason stays as it is;
    // chained calls would fill it in.
    return {nullptr,
        QStringLiteral("Picking from the screen needs a desktop portal or an X11 screen: %1, and %2")
            .arg(noPortal, screen)};
}

} // namespace tintaro::panel
