#pragma once

// Writing an 8-bit sRGB colour in CSS forms. The forms with fractional
// components use the fewest decimals that read back (CssColourReader.h) to
// the same colour without being gamut mapped, so a written colour is short
// and exact at once:
// "hsl(30.1 100% 50%)", "oklch(70.5% 0.186 48.1)".

#include "naming/css/CssColour.h"

#include <string>

namespace tintaro::naming::css {

/// "#rrggbb", lower case.
std::string writeHex(const Rgb8& colour);

/// "rgb(r g b)".
std::string writeRgb(const Rgb8& colour);

/// "hsl(h s% l%)"; a grey has hue 0.
std::string writeHsl(const Rgb8& colour);

/// "oklch(L% C h)"; a grey has chroma and hue 0.
std::string writeOklch(const Rgb8& colour);

} // namespace tintaro::naming::css
