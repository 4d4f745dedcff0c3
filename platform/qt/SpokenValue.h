#pragma once

#include <QString>

class QWidget;

namespace tintaro::platform::qt {

/// What a control shows, as a screen reader should say it: a number
/// followed by % reads "97 percent", as a reader would not say the sign.
QString spokenValue(const QString& shown);

/// Exposes `spoken` as the accessible name of `widget`, which tells an
/// active assistive technology client that the name changed.
void exposeValue(QWidget& widget, const QString& spoken);

} // namespace tintaro::platform::qt
