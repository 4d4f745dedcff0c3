#pragma once

#include "platform/qt/QtControl.h"
#include "platform/qt/QtWindow.h"

#include <memory>

namespace tintaro::platform::qt {

/// View over the page's root widget. Its window is the top-level widget
/// that the host embedded the page in (or the page itself while it is
/// shown on its own); a page that is in no window and not shown has none.
class QtView final : public QtControl, public View {
public:
    explicit QtView(QWidget* page) : QtControl(page) {}

    Window* window() const override;
    void* nativeHandle() const override { return widget(); }

private:
    mutable std::unique_ptr<QtWindow> window_;
};

} // namespace tintaro::platform::qt
