/*
 * Keeps the colour as given and shows a converted copy in the widget. The stored value is updated
 * even when the widget is gone, so color still returns the latest one.
 */
#include "platform/qt/QtColourWell.h"

#include <algorithm>
#include <cmath>

namespace tintaro::platform::qt {

namespace {

double unit(double component)
{
    // NaN needs its own test, since clamp would return it unchanged.
    return std::isnan(component) ? 0.0 : std::clamp(component, 0.0, 1.0);
}

} // namespace

QtColourWell::QtColourWell(ColorWell* well)
    : QtControl(well), well_(well), colour_(Colour::withCalibratedRed(1.0, 1.0, 1.0, 1.0))
{
    well->setColour(displayColour(colour_));
}

void QtColourWell::setColor(const Colour& colour)
{
    colour_ = colour;
    if (well_)
        well_->setColour(displayColour(colour));
}

QColor QtColourWell::displayColour(const Colour& colour)
{
    const std::optional<Colour> rgb = colour.usingCalibratedRGB();
    // The invalid QColor returned here makes the well draw its cross.
    if (!rgb)
        return {};
    return QColor::fromRgbF(static_cast<float>(unit(rgb->redComponent())),
        static_cast<float>(unit(rgb->greenComponent())), static_cast<float>(unit(rgb->blueComponent())),
        static_cast<float>(unit(rgb->alphaComponent())));
}

} // namespace tintaro::platform::qt
