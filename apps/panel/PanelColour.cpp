/*
 * Converts between the platform's colours, made of fractions, and 8-bit Qt colours, and reads a
 * colour out of clipboard or drag data. Transparency is dropped on the way: results are opaque in
 * both directions.
 */
#include "apps/panel/PanelColour.h"

#include "apps/panel/PanelColourReader.h"
#include "naming/text/ColourText.h"

#include <QMimeData>

#include <algorithm>

namespace tintaro::panel {

std::optional<QColor> eightBitColourOf(const platform::Colour& colour)
{
    const std::optional<platform::Colour> rgb = colour.usingCalibratedRGB();
    if (!rgb)
        return std::nullopt;
    // Clamped because QColor takes components from 0 to 255 and makes an invalid colour of others.
    const auto component = [](double fraction) { return std::clamp(naming::componentFromFraction(fraction), 0, 255); };
    return QColor(component(rgb->redComponent()), component(rgb->greenComponent()), component(rgb->blueComponent()));
}

std::optional<QColor> colourFromMimeData(const QMimeData& data, const PanelColourReader& reader)
{
    if (data.hasColor()) {
        const QColor colour = qvariant_cast<QColor>(data.colorData());
        // An invalid colour falls through to the text. A valid one is rebuilt from its three
        // components, which leaves its alpha behind.
        if (colour.isValid())
            return QColor(colour.red(), colour.green(), colour.blue());
    }
    if (!data.hasText())
        return std::nullopt;
    // The text must be a colour and nothing else: a longer text that merely
    // starts like one is some other text.
    return reader.read(data.text());
}

platform::Colour panelColourOf(const QColor& colour)
{
    return platform::Colour::withCalibratedRed(naming::fractionFromComponent(colour.red()),
        naming::fractionFromComponent(colour.green()), naming::fractionFromComponent(colour.blue()), 1.0);
}

} // namespace tintaro::panel
