#include "apps/panel/PanelSettings.h"

#include "naming/ColourText.h"

#include <QSettings>
#include <QStringList>
#include <QVariant>

#include <array>
#include <charconv>
#include <string>

namespace tintaro::panel {

namespace {

// The colour as the panel held it: its components in full, in the shortest
// text that reads back bit for bit, so a colour outside 0-1 comes back as it
// was. Earlier versions kept a colour text under "color", still read.
const QString componentsKey = QStringLiteral("colorComponents");
const QString colourTextKey = QStringLiteral("color");
const QString pageKey = QStringLiteral("page");
const QString geometryKey = QStringLiteral("geometry");
const QString contrastKey = QStringLiteral("contrastAgainst");
const QString historyKey = QStringLiteral("history");

QString componentsText(const platform::Colour& colour)
{
    QStringList parts;
    for (const double component :
        {colour.redComponent(), colour.greenComponent(), colour.blueComponent(), colour.alphaComponent()}) {
        // to_chars: locale-independent, and shortest that round-trips.
        std::array<char, 32> digits{};
        const auto written = std::to_chars(digits.data(), digits.data() + digits.size(), component);
        parts.append(QString::fromLatin1(digits.data(), written.ptr - digits.data()));
    }
    return parts.join(QLatin1Char(' '));
}

std::optional<platform::Colour> colourFromComponents(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (parts.size() != 4)
        return std::nullopt;
    std::array<double, 4> components{};
    for (qsizetype index = 0; index < parts.size(); ++index) {
        const std::string part = parts[index].toStdString();
        const auto read = std::from_chars(part.data(), part.data() + part.size(), components[index]);
        if (read.ec != std::errc() || read.ptr != part.data() + part.size())
            return std::nullopt;
    }
    return platform::Colour::withCalibratedRed(components[0], components[1], components[2], components[3]);
}

} // namespace

PanelSettings PanelSettings::load()
{
    const QSettings stored(QStringLiteral("Tintaro"), QStringLiteral("tintaro-panel"));
    PanelSettings loaded;
    loaded.colour = colourFromComponents(stored.value(componentsKey).toString());
    if (!loaded.colour) {
        const std::string text = stored.value(colourTextKey).toString().toStdString();
        if (const std::optional<naming::Fractions> fractions = naming::readColourTextFractions(text))
            loaded.colour = platform::Colour::withCalibratedRed(fractions->red, fractions->green, fractions->blue, 1.0);
    }
    const QString page = stored.value(pageKey).toString();
    if (!page.isEmpty())
        loaded.page = page;
    const QVariant geometry = stored.value(geometryKey);
    if (geometry.typeId() == QMetaType::QByteArray) {
        const QByteArray bytes = geometry.toByteArray();
        if (!bytes.isEmpty() && bytes.size() <= maximumGeometryBytes)
            loaded.geometry = bytes;
    }
    // Only a colour text exactly as written: #rrggbb.
    const std::string against = stored.value(contrastKey).toString().toStdString();
    if (against.size() == 7 && against.front() == '#')
        if (const auto components = naming::readColourText(against))
            loaded.contrastAgainst = QColor(components->red, components->green, components->blue);
    const QVariant history = stored.value(historyKey);
    if (history.typeId() == QMetaType::QStringList || history.typeId() == QMetaType::QString)
        loaded.history = ColourHistory::fromTexts(history.toStringList());
    return loaded;
}

void PanelSettings::save() const
{
    QSettings stored(QStringLiteral("Tintaro"), QStringLiteral("tintaro-panel"));
    if (colour) {
        if (const std::optional<platform::Colour> rgb = colour->usingCalibratedRGB()) {
            stored.setValue(componentsKey, componentsText(*rgb));
            stored.remove(colourTextKey);
        }
    }
    if (page)
        stored.setValue(pageKey, *page);
    if (geometry)
        stored.setValue(geometryKey, *geometry);
    if (contrastAgainst)
        stored.setValue(contrastKey, contrastAgainst->name(QColor::HexRgb));
    if (history)
        stored.setValue(historyKey, history->toTexts());
}

} // namespace tintaro::panel
