#include "apps/panel/PanelScreenshot.h"

#include <QApplication>
#include <QPixmap>
#include <QWidget>

namespace tintaro::panel {

bool saveScreenshot(QWidget& widget, const QString& file)
{
    // Layout requests and paints are posted events: let them all run.
    QApplication::sendPostedEvents();
    QApplication::processEvents();
    return widget.grab().save(file, "PNG");
}

} // namespace tintaro::panel
