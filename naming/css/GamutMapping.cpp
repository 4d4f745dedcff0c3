#include "naming/css/GamutMapping.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace tintaro::naming::css {

namespace {

constexpr double kJustNoticeable = 0.02;
constexpr double kChromaEpsilon = 0.0001;

bool inGamut(const Triple& rgb)
{
    return std::all_of(rgb.begin(), rgb.end(),
        [](double value) { return value >= -kGamutTolerance && value <= 1.0 + kGamutTolerance; });
}

// NaN, which no finite input gives, clips to 0 rather than through.
Triple clipped(const Triple& rgb)
{
    Triple out{};
    for (std::size_t i = 0; i < 3; ++i)
        out[i] = rgb[i] > 0.0 ? std::min(rgb[i], 1.0) : 0.0;
    return out;
}

Triple srgbFromOklch(const Triple& oklch)
{
    return srgbFromXyzD65(xyzD65FromOklab(rectangularFromPolar(oklch)));
}

double deltaEOk(const Triple& oklabA, const Triple& oklabB)
{
    return std::sqrt((oklabA[0] - oklabB[0]) * (oklabA[0] - oklabB[0]) + (oklabA[1] - oklabB[1]) * (oklabA[1] - oklabB[1])
        + (oklabA[2] - oklabB[2]) * (oklabA[2] - oklabB[2]));
}

/// deltaEOK between an OKLCh colour and its sRGB form clipped.
double clippingError(const Triple& oklch, const Triple& clippedRgb)
{
    const Triple clippedOklab = oklabFromXyzD65(xyzD65From(ColourSpace::Srgb, clippedRgb));
    return deltaEOk(rectangularFromPolar(oklch), clippedOklab);
}

/// The mapping of a colour given as XYZ and as OKLCh both (the OKLCh form
/// as given, when the colour came in OKLab or OKLCh, so that its lightness
/// is compared with 0 and 1 without the round-off of a conversion).
SrgbInGamut mapped(const Triple& xyz, const Triple& originOklch)
{
    const Triple rgb = srgbFromXyzD65(xyz);
    if (inGamut(rgb))
        return {clipped(rgb), false};

    Triple current = originOklch;
    if (!(current[0] < 1.0))
        return {{1.0, 1.0, 1.0}, true};
    if (!(current[0] > 0.0))
        return {{0.0, 0.0, 0.0}, true};

    Triple clip = clipped(srgbFromOklch(current));
    if (clippingError(current, clip) < kJustNoticeable)
        return {clip, true};

    double least = 0.0;
    double most = current[1];
    bool leastInGamut = true;
    // Each step halves the interval: a bounded loop for any finite chroma.
    while (most - least > kChromaEpsilon) {
        const double chroma = (least + most) / 2.0;
        current[1] = chroma;
        const Triple candidate = srgbFromOklch(current);
        if (leastInGamut && inGamut(candidate)) {
            least = chroma;
            continue;
        }
        clip = clipped(candidate);
        const double error = clippingError(current, clip);
        if (error < kJustNoticeable) {
            if (kJustNoticeable - error < kChromaEpsilon)
                break;
            leastInGamut = false;
            least = chroma;
        } else {
            most = chroma;
        }
    }
    return {clip, true};
}

} // namespace

SrgbInGamut srgbInGamutFromXyzD65(const Triple& xyz)
{
    return mapped(xyz, polarFromRectangular(oklabFromXyzD65(xyz)));
}

SrgbInGamut srgbInGamutFrom(ColourSpace space, const Triple& colour)
{
    if (const std::optional<Triple> direct = srgbWithoutXyz(space, colour); direct && inGamut(*direct))
        return {clipped(*direct), false};
    const Triple xyz = xyzD65From(space, colour);
    if (space == ColourSpace::Oklab)
        return mapped(xyz, polarFromRectangular(colour));
    if (space == ColourSpace::Oklch)
        return mapped(xyz, colour);
    return mapped(xyz, polarFromRectangular(oklabFromXyzD65(xyz)));
}

} // namespace tintaro::naming::css
