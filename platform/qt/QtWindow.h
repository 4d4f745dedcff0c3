#pragma once

#include "platform/qt/QtControl.h"

namespace tintaro::platform::qt {

/// Window over a top-level widget: the about sheet (a QDialog) or the
/// host window that holds a page.
class QtWindow final : public QtControl, public Window {
public:
    explicit QtWindow(QWidget* window) : QtControl(window) {}

    void orderOut() override;
    bool isVisible() const override;
};

} // namespace tintaro::platform::qt
