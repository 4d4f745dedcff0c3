#pragma once

// Colours as the eye compares them: OKLab and CIE Lab coordinates from sRGB
// components, and the two distances measured on them.

#include "naming/text/ColourText.h"

namespace tintaro::naming {

/// A point of a three-axis colour space: lightness and two opponent axes.
struct ColourPoint {
    double lightness = 0.0;
    double a = 0.0;
    double b = 0.0;
    friend bool operator==(const ColourPoint&, const ColourPoint&) = default;
};

/// sRGB components (0–255) to OKLab: linear sRGB, CIE XYZ (D65), LMS, cube
/// roots, OKLab, with the matrices CSS colour uses. Components outside
/// 0–255 follow the same formulas, the transfer curve mirrored below 0.
ColourPoint oklabFromSrgb(Components colour);

/// sRGB components to CIE Lab (L* 0–100) against the D65 white, with no
/// chromatic adaptation.
ColourPoint cieLabFromSrgb(Components colour);

/// The square of the Euclidean distance between two OKLab points, in this
/// order of operations wherever it is compared.
inline double squaredOklabDistance(const ColourPoint& p, const ColourPoint& q)
{
    const double dl = p.lightness - q.lightness;
    const double da = p.a - q.a;
    const double db = p.b - q.b;
    return (dl * dl + da * da) + db * db;
}

/// CIE ΔE 2000 between two CIE Lab colours, kL = kC = kH = 1.
double deltaE2000(const ColourPoint& lab1, const ColourPoint& lab2);

} // namespace tintaro::naming
