#pragma once

#include "naming/text/ColourText.h"

#include <optional>
#include <string>
#include <string_view>

namespace tintaro::cli {

/// When to lead output lines with colour swatches (--color).
enum class ColourMode { Auto, Always, Never };

/// "auto", "always" or "never".
std::optional<ColourMode> colourModeNamed(std::string_view name);

/// Whether swatches are drawn: always or never as asked; on auto, when the
/// output is a terminal and NO_COLOR is unset or empty.
bool swatchesWanted(ColourMode mode, bool outputIsTerminal);

/// Two spaces on a background of the colour (a 24-bit terminal escape),
/// then the default colours again.
void appendSwatch(std::string& out, const naming::Components& colour);

} // namespace tintaro::cli
