#pragma once

// How much chroma the sRGB gamut holds at a lightness and hue of OKLab:
// the chroma where a ray from the grey axis leaves the displayable colours.

namespace tintaro::naming {

/// The largest OKLab chroma at `lightness` (0–1) along the hue whose unit
/// direction is (`cosHue`, `sinHue`) that sRGB can show, to within 1e-6;
/// 0 at or beyond black and white.
double gamutChroma(double lightness, double cosHue, double sinHue);

} // namespace tintaro::naming
