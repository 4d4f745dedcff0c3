#pragma once

// The colour spaces of CSS colours and the conversions between them, in
// double precision, with the matrices CSS colour defines: every space goes
// to CIE XYZ with the D65 white (D50 spaces through the Bradford
// adaptation), and from there to OKLab or to sRGB.

#include <array>
#include <optional>

namespace tintaro::naming::css {

/// Three components of a colour in some space.
using Triple = std::array<double, 3>;

/// The spaces a CSS colour can be given in.
enum class ColourSpace {
    Srgb,         // gamma-encoded, 0-1
    SrgbLinear,
    DisplayP3,
    Rec2020,
    A98Rgb,
    ProphotoRgb,  // D50
    XyzD65,
    XyzD50,
    Lab,          // CIE Lab, D50: L 0-100
    Lch,
    Oklab,        // L 0-1
    Oklch,
    Hsl,          // hue in degrees, saturation and lightness 0-1
    Hwb,          // hue in degrees, whiteness and blackness 0-1
};

/// CIE XYZ (D65) of a colour given in `space`.
Triple xyzD65From(ColourSpace space, const Triple& colour);

/// Gamma-encoded sRGB of a colour given in an sRGB form (sRGB, linear
/// sRGB, HSL, HWB) worked out without going through XYZ, so that exact
/// values stay exact (hsl(120 100% 25%) has green 0.5, not 0.4999...);
/// nothing for the other spaces.
std::optional<Triple> srgbWithoutXyz(ColourSpace space, const Triple& colour);

/// Gamma-encoded sRGB of CIE XYZ (D65), unclamped.
Triple srgbFromXyzD65(const Triple& xyz);

Triple oklabFromXyzD65(const Triple& xyz);
Triple xyzD65FromOklab(const Triple& oklab);

/// Polar and rectangular forms of Lab-like spaces; hues in degrees, in [0, 360).
Triple polarFromRectangular(const Triple& lab);
Triple rectangularFromPolar(const Triple& lch);

/// HSL and HWB of gamma-encoded sRGB; a colour without hue gets hue 0.
Triple hslFromSrgb(const Triple& rgb);
Triple srgbFromHsl(const Triple& hsl);
Triple srgbFromHwb(const Triple& hwb);

} // namespace tintaro::naming::css
