/*
 * Hides a window and reports whether it shows; without a widget it counts as hidden.
 */
#include "platform/qt/QtWindow.h"

namespace tintaro::platform::qt {

void QtWindow::orderOut()
{
    if (QWidget* window = widget())
        window->hide();
}

bool QtWindow::isVisible() const
{
    const QWidget* window = widget();
    return window && window->isVisible();
}

} // namespace tintaro::platform::qt
