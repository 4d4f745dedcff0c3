#pragma once

// Bringing a colour into sRGB as CSS colour does: a colour inside sRGB is
// converted as it is; one outside keeps its OKLab lightness and hue while
// a binary search on its OKLCh chroma finds the least reduction whose
// clipped form lies within a just noticeable difference (0.02 in OKLab,
// deltaEOK) of the reduced colour.

#include "naming/css/ColourSpaces.h"

namespace tintaro::naming::css {

/// Gamma-encoded sRGB, each component in [0, 1].
struct SrgbInGamut {
    Triple rgb;
    /// Whether the colour lay outside sRGB and was mapped into it.
    bool gamutMapped = false;
};

/// sRGB of CIE XYZ (D65), gamut mapped when outside. Components less than
/// half an 8-bit step outside the range count as inside, and are clipped:
/// the 8-bit colour is the same as the mapping's (which would clip them
/// too, their difference being far below the JND), and a colour written
/// with a few decimals from an sRGB one (oklch(62.8% 0.258 29.23)) is not
/// said to be outside sRGB for the round-off of its decimals.
SrgbInGamut srgbInGamutFromXyzD65(const Triple& xyz);

inline constexpr double kGamutTolerance = 0.5 / 255.0;

/// sRGB of a colour given in `space`, gamut mapped when outside; the sRGB
/// forms are taken straight to sRGB while they lie inside it.
SrgbInGamut srgbInGamutFrom(ColourSpace space, const Triple& colour);

} // namespace tintaro::naming::css
