/*
 * Writes a colour as clipboard text in a chosen form, and gives each form a settings key and a
 * menu title. The numeric forms are written from the 8-bit components alone; the name forms ask
 * the reader for the nearest name first. A new form needs its place in the list as well as in the
 * three switches.
 */
#include "apps/panel/CopyForms.h"

#include "apps/panel/DescriptionRow.h"
#include "apps/panel/PanelColourReader.h"
#include "naming/css/CssColourWriter.h"

namespace tintaro::panel {

namespace {

naming::css::Rgb8 rgb8Of(const QColor& colour)
{
    return {static_cast<uint8_t>(colour.red()), static_cast<uint8_t>(colour.green()),
        static_cast<uint8_t>(colour.blue())};
}

} // namespace

const QList<CopyForm>& allCopyForms()
{
    static const QList<CopyForm> forms{
        CopyForm::Hex, CopyForm::Rgb, CopyForm::Hsl, CopyForm::Oklch, CopyForm::Name, CopyForm::NameAndText,
        CopyForm::NameAndDescription};
    return forms;
}

QString copyFormKey(CopyForm form)
{
    switch (form) {
    case CopyForm::Hex: return QStringLiteral("hex");
    case CopyForm::Rgb: return QStringLiteral("rgb");
    case CopyForm::Hsl: return QStringLiteral("hsl");
    case CopyForm::Oklch: return QStringLiteral("oklch");
    case CopyForm::Name: return QStringLiteral("name");
    case CopyForm::NameAndText: return QStringLiteral("name-and-text");
    case CopyForm::NameAndDescription: return QStringLiteral("name-and-description");
    }
    return QStringLiteral("hex");
}

// Looks the key up by walking allCopyForms(), so a form left out of that list could be saved but
// not read back. The match is exact, case included.
std::optional<CopyForm> copyFormOfKey(const QString& key)
{
    for (const CopyForm form : allCopyForms())
        if (copyFormKey(form) == key)
            return form;
    return std::nullopt;
}

QString copyFormTitle(CopyForm form)
{
    switch (form) {
    case CopyForm::Hex: return QStringLiteral("#rrggbb");
    case CopyForm::Rgb: return QStringLiteral("rgb(r g b)");
    case CopyForm::Hsl: return QStringLiteral("hsl(h s% l%)");
    case CopyForm::Oklch: return QStringLiteral("oklch(L C h)");
    case CopyForm::Name: return QStringLiteral("Name");
    case CopyForm::NameAndText: return QStringLiteral("Name and colour text");
    case CopyForm::NameAndDescription: return QStringLiteral("Name and description");
    }
    return {};
}

QString copyText(CopyForm form, const QColor& colour, const PanelColourReader& names)
{
    const naming::css::Rgb8 rgb = rgb8Of(colour);
    switch (form) {
    case CopyForm::Hex: return QString::fromStdString(naming::css::writeHex(rgb));
    case CopyForm::Rgb: return QString::fromStdString(naming::css::writeRgb(rgb));
    case CopyForm::Hsl: return QString::fromStdString(naming::css::writeHsl(rgb));
    case CopyForm::Oklch: return QString::fromStdString(naming::css::writeOklch(rgb));
    case CopyForm::Name:
    case CopyForm::NameAndText:
    case CopyForm::NameAndDescription:
        break;
    }
    // Only the name forms get here, as the numeric ones have returned from the switch.
    const std::optional<PanelColourReader::Named> named = names.nearestName(colour);
    const QString name = named ? QString::fromStdString(named->name) : QString::fromStdString(naming::css::writeHex(rgb));
    // The description is of `colour` itself, not of the named neighbour, and needs no table.
    if (form == CopyForm::NameAndDescription)
        return name + QStringLiteral(" (") + descriptionText(colour) + QLatin1Char(')');
    // Without a name, `name` is already the hex text; going on would have no second text to add.
    if (!named)
        return name;
    // The text is the one that belongs to the name, so it can differ from `colour`: #ff8000 may
    // give "DarkOrange #ff8c00".
    return form == CopyForm::Name ? name : name + QLatin1Char(' ') + QString::fromStdString(named->colourText);
}

} // namespace tintaro::panel
