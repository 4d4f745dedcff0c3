#include "naming/describe/CentroidSearch.h"

#include "naming/describe/GamutChromaTable.h"
#include "naming/perceptual/PerceptualColour.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <span>
#include <vector>

// The method.
//
// Each ISCC-NBS centroid colour stands for its designation. A colour is
// described by the centroid nearest to it, measured on what its words say:
//
// - Neutrals before any hue: a colour of OKLab chroma under
//   `neutralChroma` is white, gray or black, whatever faint hue it has, and
//   takes the nearest of the neutral centroids (tinted ones such as
//   "pinkish white" among them) with its lightness held within theirs, so
//   that #000000, darker than the "black" centroid, is still black; among
//   them the tint counts far more than lightness.
// - Otherwise the distance weighs lightness, the hue difference at the two
//   chromas (the ΔH of OKLCh), chroma itself a little, and chroma relative
//   to the most the sRGB gamut holds at that lightness and hue: a light
//   cyan near white is as colourful as it can be there, so it is "very
//   light greenish blue", not "bluish white".
// - Dark colours weigh their hue difference a second time, at the relative
//   chromas, 2 Rx Rq (1 - cos dh), in full at black and falling to nothing
//   at `darkHueLightness`: there the gamut is narrow, so a dark blue of
//   small chroma is as saturated, for its lightness, as a mid-tone blue of
//   far more, and its hue should count as that mid-tone's does. With the
//   ΔH of OKLCh alone, which vanishes at low chroma, lightness decides and
//   #0d1b2a is "blackish green", 75 degrees of hue away.
// - Beyond the centroids' reach, lightness weighs less. The centroids are
//   surface colours, inside the gamut of paints and inks; the screen's
//   primaries and secondaries lie far outside it, where the most chromatic
//   colour of a hue has the one lightness the sRGB gamut allows there, not
//   the one of the most saturated centroid. A colour more chromatic than
//   every centroid within `surfaceHueReach` of its hue has its lightness
//   difference weighed down in proportion to how far beyond them it is, to
//   `leastLightnessShare` of the weight: screen red #ff0000, a quarter more
//   chromatic than "vivid red" but as light as "vivid reddish orange", is
//   "vivid red". The centroids themselves are never beyond their own reach,
//   so their distances, and designations, are as without it.
// - A small offset per family moves the borders of orange and yellow
//   toward their neighbours, and gray's back: with the centroids alone a
//   vivid red of the screen (#e50000) is "vivid reddish orange" and a
//   mustard brown "deep yellow". The weights, the offsets and the fall of
//   the lightness weight beyond the centroids were tuned on the xkcd colour
//   survey's names, and are measured on the Many Languages Many Colors
//   English list (ColourDescriptionSurveyTest) and CSS's named colours
//   (ColourDescriptionCssNamesTest).
//
// A centroid is at distance 0 from itself and every offset is smaller than
// the distance between centroids of different families, so each centroid
// keeps its own designation; the family is always the designation's noun.

namespace tintaro::naming {

namespace {

constexpr double neutralChroma = 0.012;

// Weights of the squared differences.
constexpr double lightnessWeight = 8.0;
constexpr double relativeChromaWeight = 1.0;
constexpr double chromaScale = 0.15;  // a strong chroma, about the centroids' largest
constexpr double chromaWeight = 0.25 / (chromaScale * chromaScale);
constexpr double hueWeight = 1.0 / (chromaScale * chromaScale);
// The hue at the relative chromas, in dark colours only (see the method).
constexpr double darkHueLightness = 0.4;
constexpr double relativeHueWeight = 1.0;

// Beyond the centroids: the hues around a colour's whose centroids' chroma
// it is measured against, and the fall of the lightness weight, from all of
// it at their chroma to the least share at `fullFallBeyond` more (22.5%).
constexpr double pi = 3.14159265358979323846;
constexpr double surfaceHueReach = 15.0 * pi / 180.0;
constexpr double fullFallBeyond = 0.225;
constexpr double leastLightnessShare = 0.25;

// Added to the distance of every centroid of the family.
constexpr double familyOffset(HueFamily family)
{
    switch (family) {
    case HueFamily::Orange:
        return 0.02;
    case HueFamily::Yellow:
        return 0.04;
    case HueFamily::Gray:
        return -0.005;
    default:
        return 0.0;
    }
}

struct CentroidColour {
    std::string_view designation;
    uint8_t red, green, blue;
};

constexpr CentroidColour centroidColours[] = {
#include "naming/describe/IsccNbsCentroids.inc"
};

// The scan measures eight centroids at a time.
constexpr std::size_t lanes = 8;
constexpr std::size_t paddedCentroids = (std::size(centroidColours) + lanes - 1) / lanes * lanes;

/// What the distance looks at, of a colour or a centroid.
struct Features {
    double lightness, a, b, chroma, relativeChroma;
    double relativeA = 0.0, relativeB = 0.0;  // the hue's direction at the relative chroma
    double darkHueShare = 0.0;  // how much the hue counts at the relative chroma
    double weightOfLightness = lightnessWeight;  // of this colour's lightness difference
};

Features featuresOf(Components colour)
{
    const ColourPoint p = oklabFromSrgb(colour);
    Features f {p.lightness, p.a, p.b, std::sqrt(p.a * p.a + p.b * p.b), relativeChroma(p.lightness, p.a, p.b)};
    if (f.chroma > 0.0) {
        f.relativeA = f.a * f.relativeChroma / f.chroma;
        f.relativeB = f.b * f.relativeChroma / f.chroma;
    }
    return f;
}

// The centroids' reach: the most chroma of a chromatic centroid within
// `surfaceHueReach` of a hue, in steps of the diamond angle (a hue measure
// without a trigonometric call, GamutChromaTable.h). A step holds the most
// of every centroid within reach of any hue in it, so a centroid is never
// beyond the step its own hue falls in.
constexpr int surfaceReachSteps = 256;
using SurfaceReach = std::array<float, surfaceReachSteps>;

/// The hue angle, in radians, of a diamond angle (0–4).
double hueAngleOfDiamond(double diamond)
{
    const double a = diamond < 2.0 ? 1.0 - diamond : diamond - 3.0;
    const double b = diamond < 1.0 ? diamond : diamond < 3.0 ? 2.0 - diamond : diamond - 4.0;
    return std::atan2(b, a);
}

double angleApart(double first, double second)
{
    const double apart = std::fmod(std::fabs(first - second), 2.0 * pi);
    return std::min(apart, 2.0 * pi - apart);
}

std::size_t surfaceReachStep(double a, double b)
{
    const double step = diamondAngle(a, b) * (surfaceReachSteps / 4.0);
    return std::min(static_cast<std::size_t>(step), std::size_t {surfaceReachSteps - 1});
}

SurfaceReach surfaceReachOf(std::span<const Features> chromaticCentroids)
{
    SurfaceReach reach {};
    for (std::size_t step = 0; step < reach.size(); ++step) {
        const auto at = [](double place) { return hueAngleOfDiamond(4.0 * place / surfaceReachSteps); };
        const double middle = at(static_cast<double>(step) + 0.5);
        const double halfWidth = std::max(
            angleApart(middle, at(static_cast<double>(step))), angleApart(middle, at(static_cast<double>(step) + 1.0)));
        double most = 0.0;
        for (const Features& q : chromaticCentroids) {
            if (angleApart(std::atan2(q.b, q.a), middle) <= surfaceHueReach + halfWidth)
                most = std::max(most, q.chroma);
        }
        reach[step] = static_cast<float>(most);
    }
    return reach;
}

/// The weight of a colour's lightness difference: all of it within the
/// centroids' reach, less as it goes beyond.
double lightnessWeightBeyond(const SurfaceReach& reach, const Features& x)
{
    const double most = reach[surfaceReachStep(x.a, x.b)];
    const double beyond = most > 0.0 ? std::max(0.0, x.chroma / most - 1.0) : fullFallBeyond;
    const double share = std::max(leastLightnessShare, 1.0 - (1.0 - leastLightnessShare) * beyond / fullFallBeyond);
    return lightnessWeight * share;
}

// The distance written out as a sum over the colour's features with the
// centroid's parts worked out once:
//   wL ΔL² + wR ΔR² + wC ΔC² + wH ΔH² + d wRH ΔHR² + offset,
//   ΔH² = 2 (C Cq − a aq − b bq),  ΔHR² = 2 (R Rq − ra raq − rb rbq),
// with d the colour's darkHueShare, so that a query costs nine products a
// centroid; wL is the colour's own (lightnessWeightBeyond), so Lq² and
// −2 Lq are multiplied by wL and wL L.
// Terms of the colour alone are left out: they are the same for every
// centroid.
struct Centroid {
    double constant;
    double perLightnessWeight, perLightness, perRelativeChroma, perChroma, perA, perB, perRelativeHue, perRelativeA,
        perRelativeB;
    uint16_t index;
};

/// Centroids laid out for a scan that the compiler makes lane-wide: each
/// part of the sum in an array of its own, in single precision (the
/// distances that decide are thousandths apart; single precision keeps
/// seven digits), padded to whole lanes with centroids never the nearest.
struct CentroidSet {
    std::array<float, paddedCentroids> constant, perLightnessWeight, perLightness, perRelativeChroma, perChroma, perA,
        perB, perRelativeHue, perRelativeA, perRelativeB;
    std::array<uint16_t, paddedCentroids> indices;  // each one's place in the list
    std::size_t count = 0;

    CentroidSet()
    {
        constant.fill(std::numeric_limits<float>::infinity());
        for (auto* part : {&perLightnessWeight, &perLightness, &perRelativeChroma, &perChroma, &perA, &perB,
                 &perRelativeHue, &perRelativeA, &perRelativeB})
            part->fill(0.0f);
    }

    void add(const Centroid& c)
    {
        constant[count] = static_cast<float>(c.constant);
        perLightnessWeight[count] = static_cast<float>(c.perLightnessWeight);
        perLightness[count] = static_cast<float>(c.perLightness);
        perRelativeChroma[count] = static_cast<float>(c.perRelativeChroma);
        perChroma[count] = static_cast<float>(c.perChroma);
        perA[count] = static_cast<float>(c.perA);
        perB[count] = static_cast<float>(c.perB);
        perRelativeHue[count] = static_cast<float>(c.perRelativeHue);
        perRelativeA[count] = static_cast<float>(c.perRelativeA);
        perRelativeB[count] = static_cast<float>(c.perRelativeB);
        indices[count] = c.index;
        ++count;
    }
};

struct Centroids {
    std::array<ColourDescription, paddedCentroids> descriptions;  // in list order
    CentroidSet chromatic;  // every centroid, for a colour with a hue
    CentroidSet neutral;    // the white, gray and black ones
    std::array<int16_t, paddedCentroids> neutralPlace;  // a centroid's place in `neutral`, or -1
    SurfaceReach surfaceReach;
    double darkestNeutral = 0.0;
    double lightestNeutral = 1.0;
};

Centroid centroidFrom(const Features& q, ColourDescription description, uint16_t index)
{
    Centroid c {};
    c.constant = relativeChromaWeight * q.relativeChroma * q.relativeChroma + chromaWeight * q.chroma * q.chroma
        + familyOffset(description.family);
    c.perLightnessWeight = q.lightness * q.lightness;
    c.perLightness = -2.0 * q.lightness;
    c.perRelativeChroma = -2.0 * relativeChromaWeight * q.relativeChroma;
    c.perRelativeHue = 2.0 * relativeHueWeight * q.relativeChroma;
    c.perChroma = (2.0 * hueWeight - 2.0 * chromaWeight) * q.chroma;
    c.perA = -2.0 * hueWeight * q.a;
    c.perB = -2.0 * hueWeight * q.b;
    c.perRelativeA = -2.0 * relativeHueWeight * q.relativeA;
    c.perRelativeB = -2.0 * relativeHueWeight * q.relativeB;
    c.index = index;
    return c;
}

// Among the neutrals, lightness and the tint's opponent axes alone, the tint
// weighed heavily: a grey without a trace of hue between "medium gray" and
// "light gray" is one of them, never the "purplish gray" a little nearer
// in lightness. There is no border to move among them.
constexpr double neutralTintWeight = 2000.0;

Centroid neutralCentroidFrom(const Features& q, uint16_t index)
{
    Centroid c {};
    c.constant = neutralTintWeight * (q.a * q.a + q.b * q.b);
    c.perLightnessWeight = q.lightness * q.lightness;
    c.perLightness = -2.0 * q.lightness;
    c.perA = -2.0 * neutralTintWeight * q.a;
    c.perB = -2.0 * neutralTintWeight * q.b;
    c.index = index;
    return c;
}

bool isNeutral(HueFamily family)
{
    return family == HueFamily::White || family == HueFamily::Gray || family == HueFamily::Black;
}

const Centroids& centroids()
{
    static const Centroids made = [] {
        Centroids all;
        all.darkestNeutral = 1.0;
        all.lightestNeutral = 0.0;
        all.neutralPlace.fill(-1);
        std::vector<Features> chromatic;
        for (std::size_t index = 0; index < std::size(centroidColours); ++index) {
            const CentroidColour& colour = centroidColours[index];
            const auto family = familyOfDesignation(colour.designation);
            // Every designation ends in a family's name; ColourDescriptionTest
            // holds the list to it.
            if (!family)
                std::abort();
            const Features q = featuresOf({colour.red, colour.green, colour.blue});
            const ColourDescription description {colour.designation, *family};
            const auto listed = static_cast<uint16_t>(index);
            all.descriptions[index] = description;
            all.chromatic.add(centroidFrom(q, description, listed));
            if (!isNeutral(*family))
                chromatic.push_back(q);
            if (isNeutral(*family)) {
                all.neutralPlace[index] = static_cast<int16_t>(all.neutral.count);
                all.neutral.add(neutralCentroidFrom(q, listed));
                all.darkestNeutral = std::min(all.darkestNeutral, q.lightness);
                all.lightestNeutral = std::max(all.lightestNeutral, q.lightness);
            }
        }
        all.surfaceReach = surfaceReachOf(chromatic);
        return all;
    }();
    return made;
}

// Lane-wide on the processors that have the wider lanes, in the same order
// of operations (no fused multiply-adds), so the same answers everywhere.
/// A colour's features as the scan weighs them, in single precision.
struct QueryTerms {
    float weight, lightness, relative, chroma, a, b, relativeHue, relativeA, relativeB;
};

inline QueryTerms queryTerms(const Features& x)
{
    return {static_cast<float>(x.weightOfLightness), static_cast<float>(x.weightOfLightness * x.lightness),
        static_cast<float>(x.relativeChroma), static_cast<float>(x.chroma), static_cast<float>(x.a),
        static_cast<float>(x.b), static_cast<float>(x.darkHueShare * x.relativeChroma),
        static_cast<float>(x.darkHueShare * x.relativeA), static_cast<float>(x.darkHueShare * x.relativeB)};
}

/// One centroid's distance: the scan's sum, the same terms in the same order.
[[gnu::always_inline]] inline float distanceSum(const CentroidSet& among, std::size_t k, const QueryTerms& q)
{
    return among.constant[k] + among.perLightnessWeight[k] * q.weight + among.perLightness[k] * q.lightness
        + among.perRelativeChroma[k] * q.relative + among.perChroma[k] * q.chroma + among.perA[k] * q.a
        + among.perB[k] * q.b + among.perRelativeHue[k] * q.relativeHue + among.perRelativeA[k] * q.relativeA
        + among.perRelativeB[k] * q.relativeB;
}

#if defined(__x86_64__)
#define TINTARO_WIDER_LANES_TOO __attribute__((target_clones("avx2", "default")))
#else
#define TINTARO_WIDER_LANES_TOO
#endif

TINTARO_WIDER_LANES_TOO std::size_t nearest(
    const CentroidSet& among, const Features& x)
{
    const QueryTerms q = queryTerms(x);
    // Every distance first, in a loop without branches, then the least by
    // a reduction in lanes: both lane-wide, where a search for the least
    // as it goes would wait on each comparison.
    std::array<float, paddedCentroids> distances;
    for (std::size_t k = 0; k < paddedCentroids; ++k) {
        distances[k] = distanceSum(among, k, q);
    }
    std::array<float, lanes> least;
    least.fill(std::numeric_limits<float>::infinity());
    for (std::size_t i = 0; i < paddedCentroids; i += lanes)
        for (std::size_t lane = 0; lane < lanes; ++lane)
            least[lane] = distances[i + lane] < least[lane] ? distances[i + lane] : least[lane];
    float smallest = least[0];
    for (const float d : least)
        smallest = d < smallest ? d : smallest;
    // Then its first place.
    std::size_t found = 0;
    while (found + 1 < among.count && distances[found] != smallest)
        ++found;
    return among.indices[found];
}

/// One centroid's distance as the scan sums it, to the very bit.
float distanceTo(const CentroidSet& among, std::size_t k, const Features& x)
{
    const QueryTerms q = queryTerms(x);
    return distanceSum(among, k, q);
}

} // namespace

std::size_t centroidCount() { return std::size(centroidColours); }

ColourDescription centroidDescription(std::size_t index) { return centroids().descriptions[index]; }

namespace {

/// The colour's features, and whether it is measured among the neutrals.
struct Measured {
    Features features;
    bool neutral;
};

Measured measured(Components colour)
{
    const Centroids& all = centroids();
    Features x = featuresOf(colour);
    if (x.chroma < neutralChroma) {
        x.lightness = std::clamp(x.lightness, all.darkestNeutral, all.lightestNeutral);
        return {x, true};
    }
    x.weightOfLightness = lightnessWeightBeyond(all.surfaceReach, x);
    x.darkHueShare = std::max(0.0, 1.0 - x.lightness / darkHueLightness);
    return {x, false};
}

} // namespace

std::size_t describingCentroid(Components colour)
{
    const Centroids& all = centroids();
    const Measured m = measured(colour);
    return nearest(m.neutral ? all.neutral : all.chromatic, m.features);
}

std::size_t describingCentroidAmong(Components colour, std::span<const uint16_t> candidates)
{
    const Centroids& all = centroids();
    const Measured m = measured(colour);
    float least = std::numeric_limits<float>::infinity();
    std::size_t found = candidates.empty() ? 0 : candidates.front();
    for (const uint16_t index : candidates) {
        // The chromatic set holds every centroid in list order.
        const int place = m.neutral ? all.neutralPlace[index] : index;
        if (place < 0)
            continue;
        const float d = distanceTo(m.neutral ? all.neutral : all.chromatic, static_cast<std::size_t>(place), m.features);
        if (d < least) {
            least = d;
            found = index;
        }
    }
    return found;
}

} // namespace tintaro::naming
