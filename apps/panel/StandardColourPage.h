#pragma once

#include "platform/Colour.h"

#include <QColorDialog>

namespace tintaro::panel {

/// The panel's built-in standard page: a colour dialog embedded as a
/// widget, without buttons and never the desktop's own dialog.
QColorDialog* makeStandardColourPage(QWidget* parent);

/// Shows a colour on the page without the page reporting it back.
void showColourOnStandardPage(QColorDialog& page, const platform::Colour& colour);

/// A colour the user chose on the page, as the panel takes it (alpha 1.0).
platform::Colour colourFromStandardPage(const QColor& colour);

} // namespace tintaro::panel
