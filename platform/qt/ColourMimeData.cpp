#include "platform/qt/ColourMimeData.h"

#include <QMimeData>

namespace tintaro::platform::qt {

std::unique_ptr<QMimeData> colourMimeData(const QColor& colour)
{
    auto data = std::make_unique<QMimeData>();
    data->setColorData(QColor(colour.red(), colour.green(), colour.blue()));
    data->setText(colourTextOf(colour));
    return data;
}

QString colourTextOf(const QColor& colour)
{
    // Qt writes the colour text as the page does: "#" and three lower-case pairs.
    return QColor(colour.red(), colour.green(), colour.blue()).name(QColor::HexRgb);
}

} // namespace tintaro::platform::qt
