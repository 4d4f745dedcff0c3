#include "naming/describe/ColourDescription.h"

#include "naming/describe/GamutChroma.h"
#include "naming/perceptual/PerceptualColour.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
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
// - A small offset per family moves the borders of orange and yellow
//   toward their neighbours, and gray's back: with the centroids alone a
//   vivid red of the screen (#e50000) is "vivid reddish orange" and a
//   mustard brown "deep yellow". The offsets were tuned on the xkcd colour
//   survey's names, and are measured on the Many Languages Many Colors
//   English list (ColourDescriptionSurveyTest).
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

/// What the distance looks at, of a colour or a centroid.
struct Features {
    double lightness, a, b, chroma, relativeChroma;
};

Features featuresOf(Components colour)
{
    const ColourPoint p = oklabFromSrgb(colour);
    const double chroma = std::hypot(p.a, p.b);
    double relative = 0.0;
    if (chroma > 0.0) {
        const double most = gamutChroma(p.lightness, p.a / chroma, p.b / chroma);
        // At the ends of the lightness axis the gamut holds no chroma: a
        // rounding's trace of it there is no colour.
        relative = most > chroma ? chroma / most : (most > 0.0 ? 1.0 : 0.0);
    }
    return {p.lightness, p.a, p.b, chroma, relative};
}

// The distance written out as a sum over the colour's features with the
// centroid's parts worked out once:
//   wL ΔL² + wR ΔR² + wC ΔC² + wH ΔH² + offset,  ΔH² = 2 (C Cq − a aq − b bq),
// so that a query costs five products a centroid. Terms of the colour alone
// are left out: they are the same for every centroid.
struct Centroid {
    double constant;
    double perLightness, perRelativeChroma, perChroma, perA, perB;
    ColourDescription description;
};

struct Centroids {
    std::vector<Centroid> chromatic;  // every centroid, for a colour with a hue
    std::vector<Centroid> neutral;    // the white, gray and black ones
    double darkestNeutral = 0.0;
    double lightestNeutral = 1.0;
};

Centroid centroidFrom(const Features& q, ColourDescription description)
{
    Centroid c {};
    c.constant = lightnessWeight * q.lightness * q.lightness
        + relativeChromaWeight * q.relativeChroma * q.relativeChroma + chromaWeight * q.chroma * q.chroma
        + familyOffset(description.family);
    c.perLightness = -2.0 * lightnessWeight * q.lightness;
    c.perRelativeChroma = -2.0 * relativeChromaWeight * q.relativeChroma;
    c.perChroma = (2.0 * hueWeight - 2.0 * chromaWeight) * q.chroma;
    c.perA = -2.0 * hueWeight * q.a;
    c.perB = -2.0 * hueWeight * q.b;
    c.description = description;
    return c;
}

// Among the neutrals, lightness and the tint's opponent axes alone, the tint
// weighed heavily: a grey without a trace of hue between "medium gray" and
// "light gray" is one of them, never the "purplish gray" a little nearer
// in lightness. There is no border to move among them.
constexpr double neutralTintWeight = 2000.0;

Centroid neutralCentroidFrom(const Features& q, ColourDescription description)
{
    Centroid c {};
    c.constant = lightnessWeight * q.lightness * q.lightness + neutralTintWeight * (q.a * q.a + q.b * q.b);
    c.perLightness = -2.0 * lightnessWeight * q.lightness;
    c.perA = -2.0 * neutralTintWeight * q.a;
    c.perB = -2.0 * neutralTintWeight * q.b;
    c.description = description;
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
        for (const CentroidColour& colour : centroidColours) {
            const auto family = familyOfDesignation(colour.designation);
            // Every designation ends in a family's name; ColourDescriptionTest
            // holds the list to it.
            if (!family)
                std::abort();
            const Features q = featuresOf({colour.red, colour.green, colour.blue});
            const ColourDescription description {colour.designation, *family};
            all.chromatic.push_back(centroidFrom(q, description));
            if (isNeutral(*family)) {
                all.neutral.push_back(neutralCentroidFrom(q, description));
                all.darkestNeutral = std::min(all.darkestNeutral, q.lightness);
                all.lightestNeutral = std::max(all.lightestNeutral, q.lightness);
            }
        }
        return all;
    }();
    return made;
}

ColourDescription nearest(const std::vector<Centroid>& among, const Features& x)
{
    double best = std::numeric_limits<double>::infinity();
    const Centroid* found = &among.front();
    for (const Centroid& c : among) {
        const double d = c.constant + c.perLightness * x.lightness + c.perRelativeChroma * x.relativeChroma
            + c.perChroma * x.chroma + c.perA * x.a + c.perB * x.b;
        if (d < best) {
            best = d;
            found = &c;
        }
    }
    return found->description;
}

int32_t clampComponent(int32_t value) { return std::clamp<int32_t>(value, 0, 255); }

} // namespace

ColourDescription describeColour(Components colour)
{
    const Centroids& all = centroids();
    Features x = featuresOf({clampComponent(colour.red), clampComponent(colour.green), clampComponent(colour.blue)});
    if (x.chroma < neutralChroma) {
        x.lightness = std::clamp(x.lightness, all.darkestNeutral, all.lightestNeutral);
        return nearest(all.neutral, x);
    }
    return nearest(all.chromatic, x);
}

} // namespace tintaro::naming
