#pragma once

#include <QColor>
#include <QString>

#include <memory>

class QMimeData;

namespace tintaro::platform::qt {

/// A colour for the clipboard or a drag: Qt's colour data
/// (application/x-color) and its colour text (#rrggbb) as text/plain, so
/// that colour tools take the colour and everything else the text.
std::unique_ptr<QMimeData> colourMimeData(const QColor& colour);

/// The colour text of an opaque colour: #rrggbb, in lower case.
QString colourTextOf(const QColor& colour);

} // namespace tintaro::platform::qt
