#include "apps/panel/PanelSettings.h"

#include "naming/ColourText.h"

#include <QSettings>

#include <algorithm>

namespace tintaro::panel {

namespace {

const QString colourKey = QStringLiteral("color");
const QString pageKey = QStringLiteral("page");

} // namespace

PanelSettings PanelSettings::load()
{
    const QSettings stored(QStringLiteral("Tintaro"), QStringLiteral("tintaro-panel"));
    PanelSettings loaded;
    const std::string text = stored.value(colourKey).toString().toStdString();
    if (const std::optional<naming::Fractions> fractions = naming::readColourTextFractions(text))
        loaded.colour = platform::Colour::withCalibratedRed(fractions->red, fractions->green, fractions->blue, 1.0);
    const QString page = stored.value(pageKey).toString();
    if (!page.isEmpty())
        loaded.page = page;
    return loaded;
}

void PanelSettings::save() const
{
    QSettings stored(QStringLiteral("Tintaro"), QStringLiteral("tintaro-panel"));
    if (colour) {
        // A colour text holds 0-255 only: a colour beyond that is kept at its edge.
        const std::optional<platform::Colour> rgb = colour->usingCalibratedRGB();
        if (rgb) {
            auto component = [](double fraction) { return std::clamp(naming::componentFromFraction(fraction), 0, 255); };
            stored.setValue(colourKey,
                QString::fromStdString(naming::writeColourText(component(rgb->redComponent()),
                    component(rgb->greenComponent()), component(rgb->blueComponent()))));
        }
    }
    if (page)
        stored.setValue(pageKey, *page);
}

} // namespace tintaro::panel
