#pragma once

namespace tintaro::platform::qt {

/// Makes Qt's accessibility show every ColorWell that speaks its colour as
/// an image named by its colour (ColorWell::spokenColour). Once per process;
/// later calls do nothing.
void installColourWellAccessibility();

} // namespace tintaro::platform::qt
