#pragma once

#include "platform/qt/ColorWell.h"
#include "platform/qt/QtControl.h"

namespace tintaro::platform::qt {

/// ColourWell over a ColorWell widget. It keeps the colour exactly as
/// given (a select button hands it on unchanged) and draws it clamped to
/// what a screen can show.
class QtColourWell final : public QtControl, public ColourWell {
public:
    explicit QtColourWell(ColorWell* well);

    void setColor(const Colour& colour) override;
    Colour color() const override { return colour_; }

    /// The colour as the well draws it; invalid for a colour with no calibrated RGB form.
    static QColor displayColour(const Colour& colour);

private:
    QPointer<ColorWell> well_;
    Colour colour_;
};

} // namespace tintaro::platform::qt
