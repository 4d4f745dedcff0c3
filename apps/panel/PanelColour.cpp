/*
 * Converts between the panel's fractional colours and Qt's 8-bit colours. Colours coming in, as
 * colour data or text, are reduced to opaque red, green and blue; colours going out must first
 * have a calibrated RGB form.
 */
#include "apps/panel/PanelColour.h"

#include "naming/ColourText.h"

#include <QMimeData>

#include <algorithm>

namespace tintaro::panel {

std::optional<QColor> eightBitColourOf(const platform::Colour& colour)
{
    const std::optional<platform::Colour> rgb = colour.usingCalibratedRGB();
    if (!rgb)
        return std::nullopt;
    // A fraction outside 0-1 may give a component outside 0-255, which would make the QColor
    // invalid, so it ends at the nearest limit.
    const auto component = [](double fraction) { return std::clamp(naming::componentFromFraction(fraction), 0, 255); };
    return QColor(component(rgb->redComponent()), component(rgb->greenComponent()), component(rgb->blueComponent()));
}

std::optional<QColor> colourFromMimeData(const QMimeData& data)
{
    if (data.hasColor()) {
        const QColor colour = qvariant_cast<QColor>(data.colorData());
        // Invalid colour data is no failure yet: the text below still gets its turn.
        if (colour.isValid())
            return QColor(colour.red(), colour.green(), colour.blue());
    }
    if (!data.hasText())
        return std::nullopt;
    // The text must be the colour text and nothing else: a longer text that
    // merely starts like one is some other text.
    const QString text = data.text().trimmed();
    // Seven characters are the # and six digits, so "#ff8000" passes and "#fff" does not.
    if (text.size() != 7 || text.front() != QLatin1Char('#'))
        return std::nullopt;
    const std::optional<naming::Components> read = naming::readColourText(text.toStdString());
    if (!read)
        return std::nullopt;
    return QColor(read->red, read->green, read->blue);
}

platform::Colour panelColourOf(const QColor& colour)
{
    return platform::Colour::withCalibratedRed(naming::fractionFromComponent(colour.red()),
        naming::fractionFromComponent(colour.green()), naming::fractionFromComponent(colour.blue()), 1.0);
}

} // namespace tintaro::panel
