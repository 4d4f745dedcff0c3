#pragma once

#include "platform/headless/HeadlessControl.h"

namespace tintaro::platform::headless {

/// A colour well; a new one shows opaque white.
class HeadlessColourWell final : public ColourWell, public HeadlessControl {
public:
    explicit HeadlessColourWell(std::string name = {}) : HeadlessControl(std::move(name)) {}

    void setColor(const Colour& colour) override { colour_ = colour; }
    Colour color() const override { return colour_; }

private:
    Colour colour_ = Colour::withCalibratedRed(1.0, 1.0, 1.0, 1.0);
};

} // namespace tintaro::platform::headless
