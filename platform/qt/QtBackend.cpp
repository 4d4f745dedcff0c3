/*
 * Calls VisibleBell first, whichever sound follows: the handler if one is set, otherwise Qt's own
 * beep.
 */
#include "platform/qt/QtBackend.h"

#include "platform/qt/VisibleBell.h"

#include <QApplication>

namespace tintaro::platform::qt {

void QtBackend::beep()
{
    VisibleBell::flash();
    if (beepHandler_)
        beepHandler_();
    else
        QApplication::beep();
}

} // namespace tintaro::platform::qt
