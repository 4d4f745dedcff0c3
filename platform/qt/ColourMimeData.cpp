#include "platform/qt/ColourMimeData.h"

#include "naming/ColourText.h"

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
    return QString::fromStdString(naming::writeColourText(colour.red(), colour.green(), colour.blue()));
}

std::optional<QColor> colourFromMimeData(const QMimeData& data)
{
    if (data.hasColor()) {
        const QColor colour = qvariant_cast<QColor>(data.colorData());
        if (colour.isValid())
            return QColor(colour.red(), colour.green(), colour.blue());
    }
    if (!data.hasText())
        return std::nullopt;
    // The text must be the colour text and nothing else: a longer text that
    // merely starts like one is some other text.
    const QString text = data.text().trimmed();
    if (text.size() != 7 || text.front() != QLatin1Char('#'))
        return std::nullopt;
    const std::optional<naming::Components> read = naming::readColourText(text.toStdString());
    if (!read)
        return std::nullopt;
    return QColor(read->red, read->green, read->blue);
}

} // namespace tintaro::platform::qt
