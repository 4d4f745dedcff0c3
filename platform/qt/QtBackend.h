#pragma once

// The Qt 6 backend of the platform layer. It implements:
// - layouts: QtNibLoader (Qt Designer .ui through QUiLoader) with control
//   adapters over QLineEdit/QLabel, QSlider, QProgressBar, ColorWell,
//   QPushButton/QToolButton, QTextBrowser/QTextEdit, QDialog and the page;
//   a field editor with completion and key commands for delegated line edits;
// - sheets: window-modal dialogs (QtApplication);
// - the workspace: QDesktopServices for http and https (QtWorkspace);
// - the beep: QApplication::beep, and a flash of the focused field (VisibleBell).
// A QApplication must exist while layouts are loaded and shown.

#include "platform/Backend.h"
#include "platform/qt/QtApplication.h"
#include "platform/qt/QtNibLoader.h"
#include "platform/qt/QtWorkspace.h"

#include <functional>

namespace tintaro::platform::qt {

class QtBackend final : public Backend {
public:
    QtBackend() : nibLoader_(workspace_) {}

    NibLoader& nibLoader() override { return nibLoader_; }
    Application& application() override { return application_; }
    Workspace& workspace() override { return workspace_; }
    void beep() override;

    QtNibLoader& qtNibLoader() { return nibLoader_; }

    /// Replaces the system beep (the flash stays), for a test that counts beeps; an empty
    /// function restores it.
    void setBeepHandler(std::function<void()> handler) { beepHandler_ = std::move(handler); }

private:
    QtWorkspace workspace_;
    QtApplication application_;
    QtNibLoader nibLoader_;
    std::function<void()> beepHandler_;
};

} // namespace tintaro::platform::qt
