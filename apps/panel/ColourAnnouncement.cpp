/*
 * Builds one spoken sentence from the nearest name, its closeness where that is below 100, and the
 * description in words.
 */
#include "apps/panel/ColourAnnouncement.h"

#include "apps/panel/DescriptionRow.h"
#include "apps/panel/PanelColourReader.h"

namespace tintaro::panel {

QString colourAnnouncement(const QColor& colour, const PanelColourReader& names)
{
    // Rebuilt from 8-bit components, so that name and description are both made from the same
    // colour without its alpha.
    const QColor opaque(colour.red(), colour.green(), colour.blue());
    const std::optional<PanelColourReader::Named> named = names.nearestName(opaque);
    QString said;
    if (!named)
        said = opaque.name(QColor::HexRgb);
    else if (named->closeness >= 100)
        said = QString::fromStdString(named->name);
    else
        said = QStringLiteral("%1, %2 percent").arg(QString::fromStdString(named->name)).arg(named->closeness);
    return said + QStringLiteral(": ") + spokenDescription(opaque);
}

} // namespace tintaro::panel
