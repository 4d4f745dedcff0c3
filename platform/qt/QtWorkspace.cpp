#include "platform/qt/QtWorkspace.h"

#include <QDesktopServices>
#include <QUrl>

namespace tintaro::platform::qt {

bool QtWorkspace::openURL(const std::string& url)
{
    const QUrl target(QString::fromStdString(url), QUrl::StrictMode);
    if (!target.isValid() || target.host().isEmpty())
        return false;
    if (target.scheme() != QLatin1String("http") && target.scheme() != QLatin1String("https"))
        return false;
    return QDesktopServices::openUrl(target);
}

} // namespace tintaro::platform::qt
