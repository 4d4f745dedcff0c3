/*
 * Converts colours by two kinds of step: a transfer curve applied to each component on its own,
 * and 3×3 matrices applied to the three together. XYZ with the D65 white is the meeting point;
 * polar forms are made rectangular and HSL or HWB made sRGB before they go there, while
 * srgbWithoutXyz offers the sRGB forms a shorter way. Nothing is clamped to a gamut, so components
 * below 0 or above 1 pass through, and the functions share only constants.
 */
#include "naming/css/ColourSpaces.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tintaro::naming::css {

namespace {

using Matrix = std::array<Triple, 3>;

constexpr Triple times(const Matrix& m, const Triple& v)
{
    return {m[0][0] * v[0] + m[0][1] * v[1] + m[0][2] * v[2], m[1][0] * v[0] + m[1][1] * v[1] + m[1][2] * v[2],
        m[2][0] * v[0] + m[2][1] * v[1] + m[2][2] * v[2]};
}

// The inverses are worked out at compile time from the forward matrices,
// so that each pair is one set of figures.
constexpr Matrix inverse(const Matrix& m)
{
    // Signed cofactors of the first row, the sign folded into the order of the products. They
    // serve both the determinant and the first column of the result. The determinant must not be
    // zero; a constexpr matrix made from such a one would not compile.
    const double c00 = m[1][1] * m[2][2] - m[1][2] * m[2][1];
    const double c01 = m[1][2] * m[2][0] - m[1][0] * m[2][2];
    const double c02 = m[1][0] * m[2][1] - m[1][1] * m[2][0];
    const double determinant = m[0][0] * c00 + m[0][1] * c01 + m[0][2] * c02;
    return {{{c00 / determinant, (m[0][2] * m[2][1] - m[0][1] * m[2][2]) / determinant,
                 (m[0][1] * m[1][2] - m[0][2] * m[1][1]) / determinant},
        {c01 / determinant, (m[0][0] * m[2][2] - m[0][2] * m[2][0]) / determinant,
            (m[0][2] * m[1][0] - m[0][0] * m[1][2]) / determinant},
        {c02 / determinant, (m[0][1] * m[2][0] - m[0][0] * m[2][1]) / determinant,
            (m[0][0] * m[1][1] - m[0][1] * m[1][0]) / determinant}}};
}

// Linear RGB to XYZ of each RGB space, in CSS colour's rational forms.
constexpr Matrix kXyzFromLinearSrgb = {{
    {506752.0 / 1228815.0, 87881.0 / 245763.0, 12673.0 / 70218.0},
    {87098.0 / 409605.0, 175762.0 / 245763.0, 12673.0 / 175545.0},
    {7918.0 / 409605.0, 87881.0 / 737289.0, 1001167.0 / 1053270.0},
}};
constexpr Matrix kLinearSrgbFromXyz = inverse(kXyzFromLinearSrgb);

constexpr Matrix kXyzFromLinearP3 = {{
    {608311.0 / 1250200.0, 189793.0 / 714400.0, 198249.0 / 1000160.0},
    {35783.0 / 156275.0, 247089.0 / 357200.0, 198249.0 / 2500400.0},
    {0.0, 32229.0 / 714400.0, 5220557.0 / 5000800.0},
}};

constexpr Matrix kXyzFromLinearRec2020 = {{
    {63426534.0 / 99577255.0, 20160776.0 / 139408157.0, 47086771.0 / 278816314.0},
    {26158966.0 / 99577255.0, 472592308.0 / 697040785.0, 8267143.0 / 139408157.0},
    {0.0, 19567812.0 / 697040785.0, 295819943.0 / 278816314.0},
}};

constexpr Matrix kXyzFromLinearA98 = {{
    {573536.0 / 994567.0, 263643.0 / 1420810.0, 187206.0 / 994567.0},
    {591459.0 / 1989134.0, 6239551.0 / 9945670.0, 374412.0 / 4972835.0},
    {53769.0 / 1989134.0, 351524.0 / 4972835.0, 4929758.0 / 4972835.0},
}};

// ProPhoto RGB is relative to D50.
constexpr Matrix kXyzD50FromLinearProphoto = {{
    {0.7977666449006423, 0.13518129740053308, 0.0313477341283922},
    {0.2880748288194013, 0.711835234241873, 0.00008993693872564},
    {0.0, 0.0, 0.8251046025104602},
}};

// The Bradford chromatic adaptation from D50 to D65.
constexpr Matrix kXyzD65FromXyzD50 = {{
    {0.955473421488075, -0.02309845494876471, 0.06325924320057072},
    {-0.0283697093338637, 1.0099953980813041, 0.021041441191917323},
    {0.012314014864481998, -0.020507649298898964, 1.330365926242124},
}};

// OKLab: XYZ (D65) to cone responses, and their cube roots to Lab.
constexpr Matrix kLmsFromXyz = {{
    {0.8190224379967030, 0.3619062600528904, -0.1288737815209879},
    {0.0329836539323885, 0.9292868615863434, 0.0361446663506424},
    {0.0481771893596242, 0.2642395317527308, 0.6335478284694309},
}};
constexpr Matrix kXyzFromLms = inverse(kLmsFromXyz);
constexpr Matrix kOklabFromLmsRoots = {{
    {0.2104542683093140, 0.7936177747023054, -0.0040720430116193},
    {1.9779985324311684, -2.4285922420485799, 0.4505937096174110},
    {0.0259040424655478, 0.7827717124575296, -0.8086757549230774},
}};
constexpr Matrix kLmsRootsFromOklab = inverse(kOklabFromLmsRoots);

// The D50 white of CIE Lab, from its chromaticity (0.3457, 0.3585).
constexpr Triple kD50White = {0.3457 / 0.3585, 1.0, (1.0 - 0.3457 - 0.3585) / 0.3585};

// Transfer functions, odd so that negative components mirror positive ones.
double linearFromSrgbComponent(double value)
{
    // pow of a negative base with a fractional exponent is NaN, so the curve works on the
    // magnitude and copysign restores the sign: 0.5 gives about 0.214 and -0.5 about -0.214.
    const double magnitude = std::abs(value);
    if (magnitude <= 0.04045)
        return value / 12.92;
    return std::copysign(std::pow((magnitude + 0.055) / 1.055, 2.4), value);
}

double srgbFromLinearComponent(double value)
{
    const double magnitude = std::abs(value);
    // This limit times 12.92 is about 0.04045, the limit of the inverse curve, so both change
    // branch at the same colour.
    if (magnitude <= 0.0031308)
        return value * 12.92;
    return std::copysign(1.055 * std::pow(magnitude, 1.0 / 2.4) - 0.055, value);
}

double linearFromRec2020Component(double value)
{
    constexpr double alpha = 1.09929682680944;
    constexpr double beta = 0.018053968510807;
    const double magnitude = std::abs(value);
    if (magnitude < beta * 4.5)
        return value / 4.5;
    return std::copysign(std::pow((magnitude + alpha - 1.0) / alpha, 1.0 / 0.45), value);
}

double linearFromA98Component(double value)
{
    return std::copysign(std::pow(std::abs(value), 563.0 / 256.0), value);
}

double linearFromProphotoComponent(double value)
{
    const double magnitude = std::abs(value);
    // The branches meet: 0.03125 / 16 and 0.03125 to the power 1.8 are both 2^-9.
    if (magnitude <= 16.0 / 512.0)
        return value / 16.0;
    return std::copysign(std::pow(magnitude, 1.8), value);
}

template <class Transfer>
Triple each(const Triple& colour, Transfer transfer)
{
    return {transfer(colour[0]), transfer(colour[1]), transfer(colour[2])};
}

Triple xyzD50FromLab(const Triple& lab)
{
    constexpr double kappa = 24389.0 / 27.0;
    constexpr double epsilon = 216.0 / 24389.0;
    // Lightness 50 gives fy = 66 / 116 and y of about 0.184; lightness 100 with zero axes gives 1
    // for all three, which is the white itself.
    const double fy = (lab[0] + 16.0) / 116.0;
    const double fx = lab[1] / 500.0 + fy;
    const double fz = fy - lab[2] / 200.0;
    const double x = fx * fx * fx > epsilon ? fx * fx * fx : (116.0 * fx - 16.0) / kappa;
    // kappa * epsilon is 8, so y turns linear at lightness 8 and below; x and z have no lightness
    // of their own and test the cube instead.
    const double y = lab[0] > kappa * epsilon ? fy * fy * fy : lab[0] / kappa;
    const double z = fz * fz * fz > epsilon ? fz * fz * fz : (116.0 * fz - 16.0) / kappa;
    return {x * kD50White[0], y * kD50White[1], z * kD50White[2]};
}

double normalisedHue(double degrees)
{
    // fmod keeps the sign of its argument: -30 stays -30 and becomes 330 below.
    double hue = std::fmod(degrees, 360.0);
    if (hue < 0)
        hue += 360.0;
    // fmod of a value just below a multiple of 360 can round up to 360.
    return hue >= 360.0 ? 0.0 : hue;
}

} // namespace

Triple xyzD65From(ColourSpace space, const Triple& colour)
{
    switch (space) {
    case ColourSpace::Srgb:
        return times(kXyzFromLinearSrgb, each(colour, linearFromSrgbComponent));
    case ColourSpace::SrgbLinear:
        return times(kXyzFromLinearSrgb, colour);
    case ColourSpace::DisplayP3:
        // Display P3 shares sRGB's transfer curve; only the matrix differs.
        return times(kXyzFromLinearP3, each(colour, linearFromSrgbComponent));
    case ColourSpace::Rec2020:
        return times(kXyzFromLinearRec2020, each(colour, linearFromRec2020Component));
    case ColourSpace::A98Rgb:
        return times(kXyzFromLinearA98, each(colour, linearFromA98Component));
    case ColourSpace::ProphotoRgb:
        return times(kXyzD65FromXyzD50, times(kXyzD50FromLinearProphoto, each(colour, linearFromProphotoComponent)));
    case ColourSpace::XyzD65:
        return colour;
    case ColourSpace::XyzD50:
        return times(kXyzD65FromXyzD50, colour);
    case ColourSpace::Lab:
        return times(kXyzD65FromXyzD50, xyzD50FromLab(colour));
    case ColourSpace::Lch:
        return times(kXyzD65FromXyzD50, xyzD50FromLab(rectangularFromPolar(colour)));
    case ColourSpace::Oklab:
        return xyzD65FromOklab(colour);
    case ColourSpace::Oklch:
        return xyzD65FromOklab(rectangularFromPolar(colour));
    case ColourSpace::Hsl:
        return xyzD65From(ColourSpace::Srgb, srgbFromHsl(colour));
    case ColourSpace::Hwb:
        return xyzD65From(ColourSpace::Srgb, srgbFromHwb(colour));
    }
    return colour;
}

std::optional<Triple> srgbWithoutXyz(ColourSpace space, const Triple& colour)
{
    switch (space) {
    case ColourSpace::Srgb:
        return colour;
    case ColourSpace::SrgbLinear:
        return each(colour, srgbFromLinearComponent);
    case ColourSpace::Hsl:
        return srgbFromHsl(colour);
    case ColourSpace::Hwb:
        return srgbFromHwb(colour);
    // A space added to the enum without a case here gets nothing, so its caller has to go through
    // XYZ.
    default:
        return std::nullopt;
    }
}

Triple srgbFromXyzD65(const Triple& xyz)
{
    return each(times(kLinearSrgbFromXyz, xyz), srgbFromLinearComponent);
}

Triple oklabFromXyzD65(const Triple& xyz)
{
    // cbrt takes negative responses, which extreme colours can give, where pow with an exponent of
    // a third would return NaN.
    return times(kOklabFromLmsRoots, each(times(kLmsFromXyz, xyz), [](double value) { return std::cbrt(value); }));
}

Triple xyzD65FromOklab(const Triple& oklab)
{
    return times(kXyzFromLms, each(times(kLmsRootsFromOklab, oklab), [](double value) { return value * value * value; }));
}

Triple polarFromRectangular(const Triple& lab)
{
    const double chroma = std::hypot(lab[1], lab[2]);
    // atan2 gives -180 to 180 degrees, so a = 0 with b = -1 comes out as -90 and is turned to 270.
    const double hue = normalisedHue(std::atan2(lab[2], lab[1]) * 180.0 / std::numbers::pi);
    return {lab[0], chroma, hue};
}

Triple rectangularFromPolar(const Triple& lch)
{
    const double radians = normalisedHue(lch[2]) * std::numbers::pi / 180.0;
    return {lch[0], lch[1] * std::cos(radians), lch[1] * std::sin(radians)};
}

Triple hslFromSrgb(const Triple& rgb)
{
    const double most = std::max({rgb[0], rgb[1], rgb[2]});
    const double least = std::min({rgb[0], rgb[1], rgb[2]});
    const double lightness = (most + least) / 2.0;
    const double spread = most - least;
    if (spread <= 0.0)
        return {0.0, 0.0, lightness};
    // A spread with lightness 0 or 1 needs components outside 0 to 1, such as (1.5, 0.5, 0.5) with
    // lightness 1; without the test the divisor would be zero.
    const double saturation
        = (lightness == 0.0 || lightness == 1.0) ? 0.0 : spread / std::min(lightness, 1.0 - lightness) / 2.0;
    // Hue is counted in sixths of a turn, from the largest component. For (0.5, 0, 0.25) red leads
    // and blue exceeds green, so -0.5 + 6 = 5.5 gives 330 degrees; the saturation is 0.5 / 0.25 /
    // 2 = 1.
    double hue = 0.0;
    if (most == rgb[0])
        hue = (rgb[1] - rgb[2]) / spread + (rgb[1] < rgb[2] ? 6.0 : 0.0);
    else if (most == rgb[1])
        hue = (rgb[2] - rgb[0]) / spread + 2.0;
    else
        hue = (rgb[0] - rgb[1]) / spread + 4.0;
    return {normalisedHue(hue * 60.0), saturation, lightness};
}

Triple srgbFromHsl(const Triple& hsl)
{
    const double hue = normalisedHue(hsl[0]);
    const double saturation = hsl[1];
    const double lightness = hsl[2];
    // `n` shifts the same wave for each component, in steps of 30 degrees. At hue 120, saturation
    // 1 and lightness 0.25, green has k = (8 + 4) mod 12 = 0 and gets 0.25 + 0.25 = 0.5, while red
    // with k = 4 and blue with k = 8 get 0.
    const auto component = [&](double n) {
        const double k = std::fmod(n + hue / 30.0, 12.0);
        const double a = saturation * std::min(lightness, 1.0 - lightness);
        return lightness - a * std::max(-1.0, std::min({k - 3.0, 9.0 - k, 1.0}));
    };
    return {component(0.0), component(8.0), component(4.0)};
}

Triple srgbFromHwb(const Triple& hwb)
{
    const double whiteness = hwb[1];
    const double blackness = hwb[2];
    // The two leave no room for hue, so only their ratio counts: 0.6 and 0.9 give a grey of 0.6 /
    // 1.5 = 0.4. The sum is at least 1 here, so the divisor is never zero.
    if (whiteness + blackness >= 1.0) {
        const double grey = whiteness / (whiteness + blackness);
        return {grey, grey, grey};
    }
    const Triple pure = srgbFromHsl({hwb[0], 1.0, 0.5});
    // The pure hue is squeezed between whiteness and 1 - blackness: with 0.2 and 0.3, a component
    // of 0 becomes 0.2 and one of 1 becomes 0.7.
    return each(pure, [&](double value) { return value * (1.0 - whiteness - blackness) + whiteness; });
}

} // namespace tintaro::naming::css
