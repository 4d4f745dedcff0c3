#pragma once

#include <QString>

class QWidget;

namespace tintaro::panel {

/// Lets the shown widget lay itself out and paint, then saves a picture of
/// it as PNG. Works without a display (QT_QPA_PLATFORM=offscreen).
bool saveScreenshot(QWidget& widget, const QString& file);

} // namespace tintaro::panel
