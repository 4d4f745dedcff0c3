#pragma once

#include <QColor>
#include <QString>

#include <memory>
#include <optional>

class QMimeData;

namespace tintaro::platform::qt {

/// A colour for the clipboard or a drag: Qt's colour data
/// (application/x-color) and its colour text (#rrggbb) as text/plain, so
/// that colour tools take the colour and everything else the text.
std::unique_ptr<QMimeData> colourMimeData(const QColor& colour);

/// The colour text of an opaque colour: #rrggbb.
QString colourTextOf(const QColor& colour);

/// The colour that clipboard or drag data carry: Qt's colour data, or else
/// a text that is one colour text (#rrggbb, either case, blanks around it
/// allowed). Nothing for anything else.
std::optional<QColor> colourFromMimeData(const QMimeData& data);

} // namespace tintaro::platform::qt
