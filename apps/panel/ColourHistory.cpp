/*
 * Keeps a short list of distinct colours, newest first, and turns it into texts and back. Both
 * ways in, taking a colour and reading texts, keep to the same capacity and let no colour in
 * twice.
 */
#include "apps/panel/ColourHistory.h"

#include "naming/text/ColourText.h"

#include <string>

namespace tintaro::panel {

bool ColourHistory::take(const QColor& colour)
{
    const QColor opaque = QColor(colour.red(), colour.green(), colour.blue());
    if (!colours_.isEmpty() && colours_.front() == opaque)
        return false;
    // One removal is enough, as no colour is in the list twice. With 32 colours held, a new one
    // makes 33 and the resize drops the oldest.
    colours_.removeOne(opaque);
    colours_.prepend(opaque);
    if (colours_.size() > capacity)
        colours_.resize(capacity);
    return true;
}

QStringList ColourHistory::toTexts() const
{
    QStringList texts;
    for (const QColor& colour : colours_)
        texts.append(colour.name(QColor::HexRgb));
    return texts;
}

ColourHistory ColourHistory::fromTexts(const QStringList& texts)
{
    ColourHistory history;
    // A list written by something else may be long: only its head is read.
    constexpr qsizetype mostRead = 32 * capacity;
    for (const QString& text : texts.mid(0, mostRead)) {
        if (history.colours_.size() == capacity)
            break;
        const std::string colourText = text.toStdString();
        // Seven characters starting with '#' leave only the #rrggbb form for the parser to judge.
        if (colourText.size() != 7 || colourText.front() != '#')
            continue;
        const auto components = naming::readColourText(colourText);
        if (!components)
            continue;
        const QColor colour(components->red, components->green, components->blue);
        if (!history.colours_.contains(colour))
            history.colours_.append(colour);
    }
    return history;
}

} // namespace tintaro::panel
