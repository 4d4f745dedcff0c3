#include "apps/panel/ColourAnnouncement.h"

#include "apps/panel/PanelColourReader.h"

namespace tintaro::panel {

QString colourAnnouncement(const QColor& colour, const PanelColourReader& names)
{
    const QColor opaque(colour.red(), colour.green(), colour.blue());
    const std::optional<PanelColourReader::Named> named = names.nearestName(opaque);
    if (!named)
        return opaque.name(QColor::HexRgb);
    return QStringLiteral("%1, %2 percent").arg(QString::fromStdString(named->name)).arg(named->closeness);
}

} // namespace tintaro::panel
