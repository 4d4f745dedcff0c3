#pragma once

#include "platform/Colour.h"
#include "platform/Controls.h"
#include "platform/image/Image.h"

#include <cstdint>
#include <string>

namespace tintaro::platform {

/// The host's colour panel, as its pickers see it.
class ColorPanel {
public:
    virtual ~ColorPanel() = default;
    /// Takes the colour as the panel's own and calls setColor on every
    /// picker it has loaded.
    virtual void setColor(const Colour& colour) = 0;
    virtual Colour color() const = 0;
};

/// The base of every picker page, and the protocol the host panel speaks to
/// it. The host owns its pickers.
class ColorPicker {
public:
    /// initWithPickerMask:colorPanel:
    ColorPicker(uint64_t pickerMask, ColorPanel& colorPanel) : pickerMask_(pickerMask), colorPanel_(&colorPanel) {}
    virtual ~ColorPicker() = default;
    ColorPicker(const ColorPicker&) = delete;
    ColorPicker& operator=(const ColorPicker&) = delete;

    ColorPanel& colorPanel() const { return *colorPanel_; }
    uint64_t pickerMask() const { return pickerMask_; }

    virtual Image provideNewButtonImage() = 0;
    virtual std::string _buttonToolTip() const = 0;
    virtual std::string description() const = 0;
    virtual bool supportsMode(int32_t mode) const = 0;
    virtual int32_t currentMode() const = 0;
    /// The picker's page; the host embeds it in its window.
    virtual View& provideNewView(bool initialRequest) = 0;
    /// The panel's colour changed.
    virtual void setColor(const Colour& colour) = 0;

private:
    uint64_t pickerMask_;
    ColorPanel* colorPanel_;
};

} // namespace tintaro::platform
