#pragma once

#include "platform/headless/HeadlessControl.h"

namespace tintaro::platform::headless {

class HeadlessWindow;

/// The picker's page. The host places it in a window
/// (HeadlessWindow::setContentView); its controls take input when that
/// window does, or always while the page is in no window.
class HeadlessView final : public View, public HeadlessControl {
public:
    explicit HeadlessView(std::string name = {}) : HeadlessControl(std::move(name)) {}
    ~HeadlessView() override;

    Window* window() const override;
    /// No native widget behind a headless page.
    void* nativeHandle() const override { return nullptr; }

    bool acceptsInput() const override;

private:
    friend class HeadlessWindow;
    HeadlessWindow* window_ = nullptr;
};

} // namespace tintaro::platform::headless
