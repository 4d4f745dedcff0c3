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

/// sRGB of CIE XYZ (D65), gamut mapped when outside. Components within
/// kGamutTolerance of the range count as inside (the round-off of a
/// conversion from another space), and are clipped.
SrgbInGamut srgbInGamutFromXyzD65(const Triple& xyz);

inline constexpr double kGamutTolerance = 1e-6;

/// sRGB of a colour given in `space`, gamut mapped when outside; the sRGB
/// forms are taken straight to sRGB while they lie inside it.
SrgbInGamut srgbInGamutFrom(ColourSpace space, const Triple& colour);

} // namespace tintaro::naming::css
