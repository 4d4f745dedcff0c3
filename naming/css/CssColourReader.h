#pragma once

// Reading CSS colour texts: every form CSS Color Level 4 gives an sRGB
// colour by, into 8-bit sRGB.
//
// - hexadecimal: #rgb, #rgba, #rrggbb, #rrggbbaa;
// - rgb(), rgba(), hsl(), hsla() in the modern form (blanks, "/ alpha",
//   none) and the legacy one (commas);
// - hwb(), lab(), lch(), oklab(), oklch();
// - color() in srgb, srgb-linear, display-p3, rec2020, a98-rgb,
//   prophoto-rgb, xyz-d65, xyz-d50 and xyz;
// - the 148 named colours and transparent, any ASCII case.
//
// Numbers may have exponents, percentages where CSS allows them, hues any
// angle unit (deg, grad, rad, turn). Values beyond a form's range are
// clamped as CSS clamps them; colours outside sRGB are gamut mapped
// (GamutMapping.h). currentcolor and system colours name no colour of
// their own and are refused, as are functions inside a colour (calc()).

#include "naming/css/CssColour.h"

#include <string_view>

namespace tintaro::naming::css {

/// The colour of `text` (blanks around it allowed), or why it is none.
CssRead readCssColour(std::string_view text);

} // namespace tintaro::naming::css
