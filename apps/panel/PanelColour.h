#pragma once

#include "platform/Colour.h"

#include <QColor>

#include <optional>

class QMimeData;

namespace tintaro::panel {

/// The panel's colour as the 8-bit colour its colour text shows (the
/// picker's component reading); nothing for a colour with no calibrated
/// RGB form.
std::optional<QColor> eightBitColourOf(const platform::Colour& colour);

class PanelColourReader;

/// The colour that clipboard or drag data carry: Qt's colour data, or else
/// a text in any form `reader` reads (a colour text, a CSS colour, a name
/// of the table). Nothing for anything else.
std::optional<QColor> colourFromMimeData(const QMimeData& data, const PanelColourReader& reader);

/// An 8-bit colour from outside (the screen, the clipboard, a drop) as a
/// panel colour, opaque.
platform::Colour panelColourOf(const QColor& colour);

} // namespace tintaro::panel
