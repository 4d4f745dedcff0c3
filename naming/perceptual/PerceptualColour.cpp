/*
 * Turns sRGB components into OKLab or CIE Lab points and measures ΔE 2000 between two Lab points.
 * Both conversions decode to linear light, apply a matrix and take cube roots; OKLab goes straight
 * to cone responses, by look-up for in-range components, while CIE Lab passes through XYZ. The
 * tables are local statics filled on first call, so lmsShares can draw on linearTable while it
 * fills its own.
 */
#include "naming/perceptual/PerceptualColour.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cmath>
#include <numbers>

namespace tintaro::naming {
namespace {

// The sRGB transfer curve, decoded: an encoded fraction to linear light.
double linearFromEncoded(double encoded)
{
    const double magnitude = std::fabs(encoded);
    // Component 10 (0.0392) still falls on the straight part, 11 (0.0431) on the power curve.
    const double linear = magnitude <= 0.04045 ? magnitude / 12.92 : std::pow((magnitude + 0.055) / 1.055, 2.4);
    return encoded < 0 ? -linear : linear;
}

// Every in-range component's linear value, worked out once.
const std::array<double, 256>& linearTable()
{
    static const std::array<double, 256> table = [] {
        std::array<double, 256> values {};
        for (int v = 0; v < 256; ++v)
            values[static_cast<std::size_t>(v)] = linearFromEncoded(v / 255.0);
        return values;
    }();
    return table;
}

double linearComponent(int32_t component)
{
    // As unsigned, a negative turns into a huge value (-1 into 4294967295), so one test covers
    // both ends of the table.
    if (static_cast<uint32_t>(component) <= 255)
        return linearTable()[static_cast<std::size_t>(component)];
    return linearFromEncoded(component / 255.0);
}

// The cube root by two Halley steps from an estimate made of the bits of
// the exponent: within 1e-14 of std::cbrt (a third step gains nothing a
// colour difference can show) and much faster, which matters with three of
// them in every query. Table entries and queries go through the same
// function, so searches compare like with like.
double cubeRoot(double value)
{
    // Zero has to leave here: with a magnitude of 0 each step below would merely halve the
    // estimate, and the result would be a tiny number instead of 0.
    if (value == 0.0 || !std::isfinite(value))
        return value;
    const double magnitude = std::fabs(value);
    double root = std::bit_cast<double>(std::bit_cast<uint64_t>(magnitude) / 3 + 0x2A9F7893782DA1CEull);
    for (int step = 0; step < 2; ++step) {
        const double cube = root * root * root;
        // The factor is 1 once cube equals magnitude. For 8, an estimate of 2.1 has the cube
        // 9.261, which gives a factor of 0.9525 and a next root of about 2.0002.
        root *= (cube + 2.0 * magnitude) / (2.0 * cube + magnitude);
    }
    return value < 0.0 ? -root : root;
}

struct Xyz {
    double x, y, z;
};

// Linear sRGB to CIE XYZ (D65), the rational form of the sRGB primaries.
Xyz xyzFromSrgb(Components colour)
{
    const double r = linearComponent(colour.red);
    const double g = linearComponent(colour.green);
    const double b = linearComponent(colour.blue);
    return {
        (506752.0 / 1228815.0) * r + (87881.0 / 245763.0) * g + (12673.0 / 70218.0) * b,
        (87098.0 / 409605.0) * r + (175762.0 / 245763.0) * g + (12673.0 / 175545.0) * b,
        (7918.0 / 409605.0) * r + (87881.0 / 737289.0) * g + (1001167.0 / 1053270.0) * b,
    };
}

// Linear sRGB straight to the cone responses OKLab starts from: the XYZ
// matrix above followed by OKLab's, multiplied out once.
constexpr std::array<std::array<double, 3>, 3> kLmsFromLinear = [] {
    // The same ratios as in xyzFromSrgb: a change to one set must be made in the other, or the two
    // spaces would start from different XYZ values.
    constexpr double xyzFromLinear[3][3] = {
        {506752.0 / 1228815.0, 87881.0 / 245763.0, 12673.0 / 70218.0},
        {87098.0 / 409605.0, 175762.0 / 245763.0, 12673.0 / 175545.0},
        {7918.0 / 409605.0, 87881.0 / 737289.0, 1001167.0 / 1053270.0},
    };
    constexpr double lmsFromXyz[3][3] = {
        {0.8190224379967030, 0.3619062600528904, -0.1288737815209879},
        {0.0329836539323885, 0.9292868615863434, 0.0361446663506424},
        {0.0481771893596242, 0.2642395317527308, 0.6335478284694309},
    };
    std::array<std::array<double, 3>, 3> product {};
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            product[row][column] = lmsFromXyz[row][0] * xyzFromLinear[0][column]
                + lmsFromXyz[row][1] * xyzFromLinear[1][column] + lmsFromXyz[row][2] * xyzFromLinear[2][column];
    return product;
}();

struct Lms {
    double l, m, s;
};

// Each in-range component's share of the three responses, worked out once:
// a query then costs three look-ups and two sums a response, the same
// products summed in the same order as the formula below.
using LmsShares = std::array<std::array<Lms, 256>, 3>;

const LmsShares& lmsShares()
{
    static const LmsShares shares = [] {
        LmsShares made {};
        for (int channel = 0; channel < 3; ++channel)
            for (int v = 0; v < 256; ++v) {
                const double linear = linearTable()[static_cast<std::size_t>(v)];
                made[channel][v] = {kLmsFromLinear[0][channel] * linear, kLmsFromLinear[1][channel] * linear,
                    kLmsFromLinear[2][channel] * linear};
            }
        return made;
    }();
    return shares;
}

Lms lmsFromSrgb(Components colour)
{
    if (static_cast<uint32_t>(colour.red) <= 255 && static_cast<uint32_t>(colour.green) <= 255
        && static_cast<uint32_t>(colour.blue) <= 255) {
        const LmsShares& shares = lmsShares();
        const Lms& r = shares[0][static_cast<std::size_t>(colour.red)];
        const Lms& g = shares[1][static_cast<std::size_t>(colour.green)];
        const Lms& b = shares[2][static_cast<std::size_t>(colour.blue)];
        return {(r.l + g.l) + b.l, (r.m + g.m) + b.m, (r.s + g.s) + b.s};
    }
    // One component out of range sends all three this way, since the tables have no share for it.
    const double r = linearComponent(colour.red);
    const double g = linearComponent(colour.green);
    const double b = linearComponent(colour.blue);
    const auto response = [&](int row) {
        return (kLmsFromLinear[row][0] * r + kLmsFromLinear[row][1] * g) + kLmsFromLinear[row][2] * b;
    };
    return {response(0), response(1), response(2)};
}

constexpr double kDegrees = 180.0 / std::numbers::pi;
constexpr double kRadians = std::numbers::pi / 180.0;

double hueDegrees(double b, double aPrime)
{
    // A grey has no hue and counts as 0; atan2 alone would give 180 degrees for b = 0 and a
    // negative zero in aPrime.
    if (aPrime == 0.0 && b == 0.0)
        return 0.0;
    const double h = std::atan2(b, aPrime) * kDegrees;
    return h < 0.0 ? h + 360.0 : h;
}

double pow7(double x)
{
    const double x2 = x * x;
    const double x3 = x2 * x;
    return x3 * x3 * x;
}

} // namespace

ColourPoint oklabFromSrgb(Components colour)
{
    const Lms lms = lmsFromSrgb(colour);
    const double l = cubeRoot(lms.l);
    const double m = cubeRoot(lms.m);
    const double s = cubeRoot(lms.s);
    return {
        0.2104542683093140 * l + 0.7936177747023054 * m - 0.0040720430116193 * s,
        1.9779985324311684 * l - 2.4285922420485799 * m + 0.4505937096174110 * s,
        0.0259040424655478 * l + 0.7827717124575296 * m - 0.8086757549230774 * s,
    };
}

ColourPoint cieLabFromSrgb(Components colour)
{
    // The D65 white from its chromaticity (0.3127, 0.3290), Y = 1.
    constexpr double kWhiteX = 0.3127 / 0.3290;
    constexpr double kWhiteZ = (1.0 - 0.3127 - 0.3290) / 0.3290;
    constexpr double kEpsilon = 216.0 / 24389.0;
    constexpr double kKappa = 24389.0 / 27.0;
    // The branches meet at kEpsilon: kKappa * kEpsilon = 8, and (8 + 16) / 116 = 6/29 is the cube
    // root of 216/24389. The straight one keeps the slope finite near 0.
    const auto f = [](double t) { return t > kEpsilon ? cubeRoot(t) : (kKappa * t + 16.0) / 116.0; };
    const Xyz xyz = xyzFromSrgb(colour);
    const double fx = f(xyz.x / kWhiteX);
    const double fy = f(xyz.y);
    const double fz = f(xyz.z / kWhiteZ);
    return {116.0 * fy - 16.0, 500.0 * (fx - fy), 200.0 * (fy - fz)};
}

// Swapping the colours flips the sign of deltaL, deltaC and deltaH together, which leaves the
// squares and the cross term as they were, so the order of the arguments does not matter.
double deltaE2000(const ColourPoint& lab1, const ColourPoint& lab2)
{
    constexpr double k25To7 = 6103515625.0;  // 25^7
    const double c1 = std::hypot(lab1.a, lab1.b);
    const double c2 = std::hypot(lab2.a, lab2.b);
    const double meanC7 = pow7((c1 + c2) / 2.0);
    // g runs from 0.5 for greys towards 0 for strong colours, so a is stretched most where chroma
    // is low; a mean chroma of 25 gives about 0.146. k25To7 keeps the divisor above 0.
    const double g = 0.5 * (1.0 - std::sqrt(meanC7 / (meanC7 + k25To7)));
    const double a1 = (1.0 + g) * lab1.a;
    const double a2 = (1.0 + g) * lab2.a;
    const double c1Prime = std::hypot(a1, lab1.b);
    const double c2Prime = std::hypot(a2, lab2.b);
    const double h1 = hueDegrees(lab1.b, a1);
    const double h2 = hueDegrees(lab2.b, a2);

    const double deltaL = lab2.lightness - lab1.lightness;
    const double deltaC = c2Prime - c1Prime;
    const double chromaProduct = c1Prime * c2Prime;
    double deltaHue = 0.0;
    if (chromaProduct != 0.0) {
        // Takes the short way round the circle: from 350 to 10 the difference is -340, which
        // becomes 20.
        deltaHue = h2 - h1;
        if (deltaHue > 180.0)
            deltaHue -= 360.0;
        else if (deltaHue < -180.0)
            deltaHue += 360.0;
    }
    const double deltaH = 2.0 * std::sqrt(chromaProduct) * std::sin(deltaHue * kRadians / 2.0);

    const double meanL = (lab1.lightness + lab2.lightness) / 2.0;
    const double meanCPrime = (c1Prime + c2Prime) / 2.0;
    // With a grey in the pair, whose hue is 0, the sum is just the other's hue. Otherwise the mean
    // is taken on the short arc: 340 and 10 sum to 350 and give 355.
    double meanHue = h1 + h2;
    if (chromaProduct != 0.0) {
        if (std::fabs(h1 - h2) <= 180.0)
            meanHue = (h1 + h2) / 2.0;
        else if (h1 + h2 < 360.0)
            meanHue = (h1 + h2 + 360.0) / 2.0;
        else
            meanHue = (h1 + h2 - 360.0) / 2.0;
    }

    const double t = 1.0 - 0.17 * std::cos((meanHue - 30.0) * kRadians) + 0.24 * std::cos(2.0 * meanHue * kRadians)
        + 0.32 * std::cos((3.0 * meanHue + 6.0) * kRadians) - 0.20 * std::cos((4.0 * meanHue - 63.0) * kRadians);
    // A bell around hue 275: deltaTheta is 30 there and falls to about 11 at 25 degrees to either
    // side.
    const double hueOffset = (meanHue - 275.0) / 25.0;
    const double deltaTheta = 30.0 * std::exp(-hueOffset * hueOffset);
    const double meanCPrime7 = pow7(meanCPrime);
    const double rotationChroma = 2.0 * std::sqrt(meanCPrime7 / (meanCPrime7 + k25To7));
    const double lightnessOffset = (meanL - 50.0) * (meanL - 50.0);
    // lightnessWeight in Ciede2000Sweep.cpp repeats this formula; the two must change together, or
    // the sweep's bounds could skip an entry that is nearer.
    const double sl = 1.0 + 0.015 * lightnessOffset / std::sqrt(20.0 + lightnessOffset);
    const double sc = 1.0 + 0.045 * meanCPrime;
    // t is at most 1.93, so the factor on meanCPrime stays under 0.029 against 0.045 in sc; the
    // sweep's lower bound depends on sh not exceeding sc.
    const double sh = 1.0 + 0.015 * meanCPrime * t;
    const double rt = -std::sin(2.0 * deltaTheta * kRadians) * rotationChroma;

    const double lightnessTerm = deltaL / sl;
    const double chromaTerm = deltaC / sc;
    const double hueTerm = deltaH / sh;
    const double sum = lightnessTerm * lightnessTerm + chromaTerm * chromaTerm + hueTerm * hueTerm
        + rt * chromaTerm * hueTerm;
    // The sum is positive definite; rounding alone could take a zero below it.
    return sum > 0.0 ? std::sqrt(sum) : 0.0;
}

} // namespace tintaro::naming
