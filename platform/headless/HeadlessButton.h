#pragma once

#include "platform/headless/HeadlessControl.h"

namespace tintaro::platform::headless {

/// A push button. A new one is enabled and drawn. A transparent button is
/// not drawn but still takes a click; a disabled one takes none.
class HeadlessButton final : public Button, public HeadlessControl {
public:
    explicit HeadlessButton(std::string name = {}) : HeadlessControl(std::move(name)) {}

    void setEnabled(bool enabled) override { enabled_ = enabled; }
    bool isEnabled() const override { return enabled_; }
    void setTransparent(bool transparent) override { transparent_ = transparent; }
    bool isTransparent() const override { return transparent_; }
    void setTitle(std::string_view title) override { title_ = title; }
    std::string title() const override { return title_; }

    /// The user clicks the button: it sends its action when it is enabled
    /// and reachable. True when the click was taken.
    bool press();

private:
    bool enabled_ = true;
    bool transparent_ = false;
    std::string title_;
};

} // namespace tintaro::platform::headless
