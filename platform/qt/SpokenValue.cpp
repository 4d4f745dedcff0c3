/*
 * Turns a displayed value into words for a screen reader and sets them as a widget's accessible
 * name.
 */
#include "platform/qt/SpokenValue.h"

#include <QAccessible>
#include <QWidget>

namespace tintaro::platform::qt {

QString spokenValue(const QString& shown)
{
    QString spoken;
    spoken.reserve(shown.size() + 8);
    for (qsizetype at = 0; at < shown.size(); ++at) {
        // Without a digit directly before it, as in "5 %", the sign is kept as it stands.
        if (shown[at] == u'%' && at > 0 && shown[at - 1].isDigit())
            spoken += QStringLiteral(" percent");
        else
            spoken += shown[at];
    }
    return spoken;
}

void exposeValue(QWidget& widget, const QString& spoken)
{
    if (widget.accessibleName() == spoken)
        return;
    widget.setAccessibleName(spoken);
}

} // namespace tintaro::platform::qt
