#pragma once

#include "platform/Colour.h"

#include <QColor>

#include <optional>

namespace tintaro::panel {

/// The panel's colour as the 8-bit colour its colour text shows (the
/// picker's component reading); nothing for a colour with no calibrated
/// RGB form.
std::optional<QColor> eightBitColourOf(const platform::Colour& colour);

/// An 8-bit colour from outside (the screen, the clipboard, a drop) as a
/// panel colour, opaque.
platform::Colour panelColourOf(const QColor& colour);

} // namespace tintaro::panel
