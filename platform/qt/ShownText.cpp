#include "platform/qt/ShownText.h"

namespace tintaro::platform::qt {

namespace {

/// More UTF-16 units than any elided text can show: measuring a longer text
/// costs time in proportion to its length and changes nothing shown.
constexpr qsizetype maxMeasuredUnits = 1024;

bool breaksTheLine(QChar c)
{
    const char16_t unit = c.unicode();
    return unit < 0x20 || (unit >= 0x7f && unit <= 0x9f) || unit == 0x2028 || unit == 0x2029;
}

} // namespace

QString oneLineElided(const QString& text, const QFontMetrics& metrics, int maxWidth)
{
    qsizetype kept = std::min(text.size(), maxMeasuredUnits);
    if (kept < text.size() && kept > 0 && text.at(kept - 1).isHighSurrogate())
        --kept;
    QString line = text.left(kept);
    for (QChar& c : line) {
        if (breaksTheLine(c))
            c = QLatin1Char(' ');
    }
    if (kept < text.size())
        line.append(QChar(0x2026));
    return metrics.elidedText(line, Qt::ElideRight, maxWidth);
}

} // namespace tintaro::platform::qt
