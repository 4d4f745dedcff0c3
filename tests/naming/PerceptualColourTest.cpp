/*
 * Holds the perceptual colour functions to tabulated figures: deltaE2000 to distances between two
 * ColourPoints, oklabFromSrgb and cieLabFromSrgb to the coordinates of sRGB colours. The cases sit
 * in tables that the tests loop over, with a tolerance that suits the decimals and scale of the
 * figures. The last test has no figures; it checks that components outside 0–255 pass through the
 * conversions, and on into deltaE2000, without being clamped or turning into NaN.
 */
#include "naming/perceptual/PerceptualColour.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tintaro::naming {
namespace {

// One distance case between two CIE Lab points; `row` serves only to name the pair when a check
// fails.
struct DeltaEPair {
    int row;
    ColourPoint first;
    ColourPoint second;
    double expected;
};

// The 34 pairs of the published CIEDE2000 test data (Sharma, Wu and Dalal,
// "The CIEDE2000 color-difference formula: implementation notes,
// supplementary test data, and mathematical observations", Color Research
// and Application 30(1), 2005, Table 1), kL = kC = kH = 1, ΔE to 4 decimals.
// They include the hue-mean and hue-difference branches at 180° and a
// grey against a colour.
const DeltaEPair kPublishedPairs[] = {
        {1, {50.0000, 2.6772, -79.7751}, {50.0000, 0.0000, -82.7485}, 2.0425},
        {2, {50.0000, 3.1571, -77.2803}, {50.0000, 0.0000, -82.7485}, 2.8615},
        {3, {50.0000, 2.8361, -74.0200}, {50.0000, 0.0000, -82.7485}, 3.4412},
        {4, {50.0000, -1.3802, -84.2814}, {50.0000, 0.0000, -82.7485}, 1.0000},
        {5, {50.0000, -1.1848, -84.8006}, {50.0000, 0.0000, -82.7485}, 1.0000},
        {6, {50.0000, -0.9009, -85.5211}, {50.0000, 0.0000, -82.7485}, 1.0000},
        {7, {50.0000, 0.0000, 0.0000}, {50.0000, -1.0000, 2.0000}, 2.3669},
        {8, {50.0000, -1.0000, 2.0000}, {50.0000, 0.0000, 0.0000}, 2.3669},
        {9, {50.0000, 2.4900, -0.0010}, {50.0000, -2.4900, 0.0009}, 7.1792},
        {10, {50.0000, 2.4900, -0.0010}, {50.0000, -2.4900, 0.0010}, 7.1792},
        {11, {50.0000, 2.4900, -0.0010}, {50.0000, -2.4900, 0.0011}, 7.2195},
        {12, {50.0000, 2.4900, -0.0010}, {50.0000, -2.4900, 0.0012}, 7.2195},
        {13, {50.0000, -0.0010, 2.4900}, {50.0000, 0.0009, -2.4900}, 4.8045},
        {14, {50.0000, -0.0010, 2.4900}, {50.0000, 0.0010, -2.4900}, 4.8045},
        {15, {50.0000, -0.0010, 2.4900}, {50.0000, 0.0011, -2.4900}, 4.7461},
        {16, {50.0000, 2.5000, 0.0000}, {50.0000, 0.0000, -2.5000}, 4.3065},
        {17, {50.0000, 2.5000, 0.0000}, {73.0000, 25.0000, -18.0000}, 27.1492},
        {18, {50.0000, 2.5000, 0.0000}, {61.0000, -5.0000, 29.0000}, 22.8977},
        {19, {50.0000, 2.5000, 0.0000}, {56.0000, -27.0000, -3.0000}, 31.9030},
        {20, {50.0000, 2.5000, 0.0000}, {58.0000, 24.0000, 15.0000}, 19.4535},
        {21, {50.0000, 2.5000, 0.0000}, {50.0000, 3.1736, 0.5854}, 1.0000},
        {22, {50.0000, 2.5000, 0.0000}, {50.0000, 3.2972, 0.0000}, 1.0000},
        {23, {50.0000, 2.5000, 0.0000}, {50.0000, 1.8634, 0.5757}, 1.0000},
        {24, {50.0000, 2.5000, 0.0000}, {50.0000, 3.2592, 0.3350}, 1.0000},
        {25, {60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}, 1.2644},
        {26, {63.0109, -31.0961, -5.8663}, {62.8187, -29.7946, -4.0864}, 1.2630},
        {27, {61.2901, 3.7196, -5.3901}, {61.4292, 2.2480, -4.9620}, 1.8731},
        {28, {35.0831, -44.1164, 3.7933}, {35.0232, -40.0716, 1.5901}, 1.8645},
        {29, {22.7233, 20.0904, -46.6940}, {23.0331, 14.9730, -42.5619}, 2.0373},
        {30, {36.4612, 47.8580, 18.3852}, {36.2715, 50.5065, 21.2231}, 1.4146},
        {31, {90.8027, -2.0831, 1.4410}, {91.1528, -1.6435, 0.0447}, 1.4441},
        {32, {90.9257, -0.5406, -0.9208}, {88.6381, -0.8985, -0.7239}, 1.5381},
        {33, {6.7747, -0.2908, -2.4247}, {5.8714, -0.0985, -2.2286}, 0.6377},
        {34, {2.0776, 0.0795, -1.1350}, {0.9033, -0.0636, -0.5514}, 0.9082},
};

TEST(DeltaE2000, MatchesThePublishedTestData)
{
    // Some rows differ by a tiny step where the hues are nearly opposite: from pair 10 to 11 one
    // coordinate goes from 0.0010 to 0.0011 and the distance jumps from 7.1792 to 7.2195. A wrong
    // branch for the hue mean therefore misses by far more than the tolerance.
    for (const DeltaEPair& pair : kPublishedPairs) {
        // Half a unit of the fourth decimal, because the expected values are rounded there: 2.0425
        // stands for anything from 2.04245 to 2.04255. A tighter bound could reject a correct
        // result.
        EXPECT_NEAR(deltaE2000(pair.first, pair.second), pair.expected, 0.5e-4) << "pair " << pair.row;
        // The formula is symmetric in its two colours.
        EXPECT_NEAR(deltaE2000(pair.second, pair.first), pair.expected, 0.5e-4) << "pair " << pair.row << " swapped";
    }
}

TEST(DeltaE2000, IsZeroForTheSameColourOnly)
{
    const ColourPoint colour {53.24, 80.09, 67.20};
    EXPECT_EQ(deltaE2000(colour, colour), 0.0);
    EXPECT_GT(deltaE2000(colour, {53.24, 80.09, 67.21}), 0.0);
    // A grey has a and b of 0 and so no hue angle. The result still has to be 0, and a NaN from
    // dividing by a zero chroma would fail the comparison.
    EXPECT_EQ(deltaE2000({40.0, 0.0, 0.0}, {40.0, 0.0, 0.0}), 0.0);
}

// Shared by both conversion tests: `expected` is in OKLab in one, where white has lightness 1, and
// in CIE Lab in the other, where it has 100.
struct ConversionCase {
    Components srgb;
    ColourPoint expected;
};

TEST(OklabFromSrgb, GivesTheReferenceCoordinates)
{
    // Figures of the OKLab definition as CSS colour uses it.
    const ConversionCase cases[] = {
        {{255, 255, 255}, {1.0, 0.0, 0.0}},
        {{0, 0, 0}, {0.0, 0.0, 0.0}},
        {{255, 0, 0}, {0.627955, 0.224863, 0.125846}},
        {{0, 255, 0}, {0.866440, -0.233888, 0.179498}},
        {{0, 0, 255}, {0.452014, -0.032457, -0.311528}},
    };
    for (const ConversionCase& c : cases) {
        const ColourPoint p = oklabFromSrgb(c.srgb);
        // The bound suits a scale on which white has lightness 1; the 0.01 used for CIE Lab would
        // be a whole percent of it.
        EXPECT_NEAR(p.lightness, c.expected.lightness, 1e-5) << c.srgb.red << "," << c.srgb.green << "," << c.srgb.blue;
        EXPECT_NEAR(p.a, c.expected.a, 1e-5) << c.srgb.red << "," << c.srgb.green << "," << c.srgb.blue;
        EXPECT_NEAR(p.b, c.expected.b, 1e-5) << c.srgb.red << "," << c.srgb.green << "," << c.srgb.blue;
    }
}

TEST(CieLabFromSrgb, UsesTheD65WhiteWithoutAdaptation)
{
    // sRGB primaries in CIE Lab against D65, to the two decimals that the
    // published tables (which round the primaries differently) agree on.
    // Adapted to a D50 white, red would be 54.29, 80.80, 69.89.
    const ConversionCase cases[] = {
        {{255, 255, 255}, {100.0, 0.0, 0.0}},
        {{0, 0, 0}, {0.0, 0.0, 0.0}},
        {{255, 0, 0}, {53.24, 80.09, 67.20}},
        {{0, 255, 0}, {87.73, -86.18, 83.18}},
        {{0, 0, 255}, {32.30, 79.19, -107.86}},
        {{128, 128, 128}, {53.59, 0.0, 0.0}},
    };
    for (const ConversionCase& c : cases) {
        const ColourPoint p = cieLabFromSrgb(c.srgb);
        // Red's lightness is 53.24 against D65 and 54.29 adapted to D50, about a hundred times
        // this bound apart, so the wrong white is caught. White and grey would not show it, as
        // their a and b are 0 either way.
        EXPECT_NEAR(p.lightness, c.expected.lightness, 0.01) << c.srgb.red << "," << c.srgb.green << "," << c.srgb.blue;
        EXPECT_NEAR(p.a, c.expected.a, 0.01) << c.srgb.red << "," << c.srgb.green << "," << c.srgb.blue;
        EXPECT_NEAR(p.b, c.expected.b, 0.01) << c.srgb.red << "," << c.srgb.green << "," << c.srgb.blue;
    }
}

TEST(PerceptualColour, ComponentsOutsideTheCubeFollowTheFormulas)
{
    // No clamping: a component past 255 is lighter than 255, one below 0 darker than 0.
    EXPECT_GT(oklabFromSrgb({300, 300, 300}).lightness, oklabFromSrgb({255, 255, 255}).lightness);
    EXPECT_LT(cieLabFromSrgb({-20, -20, -20}).lightness, 0.0);
    // Components this far below 0 lead to negative light values. std::pow of a negative base with
    // a fractional exponent gives NaN, which isfinite would report.
    EXPECT_TRUE(std::isfinite(deltaE2000(cieLabFromSrgb({-1000, 5000, 0}), cieLabFromSrgb({0, 0, 0}))));
}

} // namespace
} // namespace tintaro::naming
