#pragma once

class QApplication;

namespace tintaro::panel {

/// Draws the whole application in a dark theme (the Fusion style with a
/// dark palette), whatever the desktop's theme is.
void useDarkTheme(QApplication& application);

} // namespace tintaro::panel
