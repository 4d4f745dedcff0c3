#include "apps/panel/PanelColour.h"

#include "naming/ColourText.h"

#include <algorithm>

namespace tintaro::panel {

std::optional<QColor> eightBitColourOf(const platform::Colour& colour)
{
    const std::optional<platform::Colour> rgb = colour.usingCalibratedRGB();
    if (!rgb)
        return std::nullopt;
    const auto component = [](double fraction) { return std::clamp(naming::componentFromFraction(fraction), 0, 255); };
    return QColor(component(rgb->redComponent()), component(rgb->greenComponent()), component(rgb->blueComponent()));
}

platform::Colour panelColourOf(const QColor& colour)
{
    return platform::Colour::withCalibratedRed(naming::fractionFromComponent(colour.red()),
        naming::fractionFromComponent(colour.green()), naming::fractionFromComponent(colour.blue()), 1.0);
}

} // namespace tintaro::panel
