#pragma once

// The gamut's chroma (GamutChroma.h) looked up instead of searched for: a
// table over lightness and hue made at build time, read between its points.

namespace tintaro::naming {

/// The chroma of OKLab (`lightness`, `a`, `b`) as a share of the most sRGB
/// holds at its lightness and hue: 0 for a neutral, 1 at the gamut's edge
/// (and beyond it), within a few thousandths of the exact share.
double relativeChroma(double lightness, double a, double b);

/// The table's points: lightness 0–1 in `gamutTableLightnessSteps` steps,
/// the hue's diamond angle 0–4 in `gamutTableHueSteps` steps, the last row
/// repeating the first.
inline constexpr int gamutTableLightnessSteps = 128;
inline constexpr int gamutTableHueSteps = 256;

/// The diamond angle of (a, b): a measure of the hue from 0 to 4 that grows
/// with the angle as atan2 does, made of a division instead.
double diamondAngle(double a, double b);

} // namespace tintaro::naming
