#pragma once

#include "platform/ColorPicker.h"

#include <functional>
#include <vector>

namespace tintaro::panel {

/// The panel's colour and the pickers that show it. setColor takes the
/// colour, tells the panel's own views (the observer), then calls setColor
/// on every picker. It owns none of them.
class HostColourPanel final : public platform::ColorPanel {
public:
    explicit HostColourPanel(const platform::Colour& colour) : colour_(colour) {}

    void setColor(const platform::Colour& colour) override;
    platform::Colour color() const override { return colour_; }

    void addPicker(platform::ColorPicker& picker) { pickers_.push_back(&picker); }
    void removeAllPickers() { pickers_.clear(); }
    void setObserver(std::function<void(const platform::Colour&)> observer) { observer_ = std::move(observer); }

private:
    platform::Colour colour_;
    std::vector<platform::ColorPicker*> pickers_;
    std::function<void(const platform::Colour&)> observer_;
};

} // namespace tintaro::panel
