#include "platform/qt/QtBackend.h"

#include <QApplication>

namespace tintaro::platform::qt {

void QtBackend::beep()
{
    if (beepHandler_)
        beepHandler_();
    else
        QApplication::beep();
}

} // namespace tintaro::platform::qt
