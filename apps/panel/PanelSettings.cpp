#include "apps/panel/PanelSettings.h"

#include "apps/common/NameLists.h"
#include "base/TextEscape.h"
#include "naming/text/ColourText.h"

#include <QSettings>
#include <QStandardPaths>
#include <QStringList>
#include <QVariant>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

namespace tintaro::panel {

namespace {

// The colour as the panel held it: its components in full, in the shortest
// text that reads back bit for bit, so a colour outside 0-1 comes back as it
// was. The colour text, clamped, goes under "color" beside it, where
// earlier versions kept only that; it is read when the components are not.
const QString componentsKey = QStringLiteral("colorComponents");
const QString colourTextKey = QStringLiteral("color");
const QString pageKey = QStringLiteral("page");
const QString geometryKey = QStringLiteral("geometry");
const QString contrastKey = QStringLiteral("contrastAgainst");
const QString historyKey = QStringLiteral("history");
const QString copyFormKeyName = QStringLiteral("copyForm");
const QString nameListKey = QStringLiteral("nameList");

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

std::string clampedColourText(const platform::Colour& colour)
{
    const auto component = [](double fraction) { return std::clamp(naming::componentFromFraction(fraction), 0, 255); };
    return naming::writeColourText(
        component(colour.redComponent()), component(colour.greenComponent()), component(colour.blueComponent()));
}

std::optional<platform::Colour> colourFromComponents(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // A missing key arrives as an empty text, which splits into no parts and so ends here too.
    if (parts.size() != 4)
        return std::nullopt;
    std::array<double, 4> components{};
    for (qsizetype index = 0; index < parts.size(); ++index) {
        const std::string part = parts[index].toStdString();
        const auto read = std::from_chars(part.data(), part.data() + part.size(), components[index]);
        // The number must take up the whole part: for "0.5x" the reading stops at the x, and the
        // text is refused.
        if (read.ec != std::errc() || read.ptr != part.data() + part.size())
            return std::nullopt;
    }
    return platform::Colour::withCalibratedRed(components[0], components[1], components[2], components[3]);
}

/// Where QSettings keeps the organisation's application settings on Unix.
QString settingsFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/Tintaro/tintaro-panel.conf");
}

/// Whether the settings file may be opened: it is a regular file, or there
/// is none yet. A pipe would block the panel's start, and a device might
/// never end; they are left alone, with a message.
bool mayOpen(const QString& file, const char* refused)
{
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(file.toStdString(), error);
    if (!std::filesystem::exists(status) || std::filesystem::is_regular_file(status))
        return true;
    std::fprintf(stderr, "tintaro-panel: the settings file %s is not a regular file: %s\n",
        base::escapedText(file.toStdString()).c_str(), refused);
    return false;
}

} // namespace

PanelSettings PanelSettings::load()
{
    PanelSettings loaded;
    const QString file = settingsFile();
    if (!mayOpen(file, "not read"))
        return loaded;
    const QSettings stored(file, QSettings::IniFormat);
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
    loaded.copyForm = copyFormOfKey(stored.value(copyFormKeyName).toString());
    // A key as the index of the lists writes them: short, a-z, 0-9 and '-'.
    const QString nameList = stored.value(nameListKey).toString();
    const bool plainKey = !nameList.isEmpty() && nameList.size() <= qsizetype(apps::maxKeyBytes)
        && std::all_of(nameList.begin(), nameList.end(), [](QChar c) {
               return (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'-';
           });
    if (plainKey)
        loaded.nameList = nameList;
    return loaded;
}

void PanelSettings::save() const
{
    const QString file = settingsFile();
    if (!mayOpen(file, "nothing is remembered"))
        return;
    QSettings stored(file, QSettings::IniFormat);
    if (colour) {
        if (const std::optional<platform::Colour> rgb = colour->usingCalibratedRGB()) {
            stored.setValue(componentsKey, componentsText(*rgb));
            // The colour text too, clamped to 0-255, for anything that reads
            // only that (an earlier panel among them).
            stored.setValue(colourTextKey, QString::fromStdString(clampedColourText(*rgb)));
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
    if (copyForm)
        stored.setValue(copyFormKeyName, copyFormKey(*copyForm));
    if (nameList)
        stored.setValue(nameListKey, *nameList);
}

void PanelSettings::saveNameList(const QString& key)
{
    PanelSettings{.nameList = key}.save();
}

} // namespace tintaro::panel
