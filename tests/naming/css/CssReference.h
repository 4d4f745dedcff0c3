/*
 * Converts colours between the CSS RGB spaces, XYZ, Lab and OKLab, and brings colours outside sRGB
 * back into it. XYZ relative to D65 is the meeting point: xyzFromSpace and spaceFromXyz lead to
 * and from it with the matrix and curves formOf supplies, and the Lab and OKLab functions start or
 * end there too. gamutMapped works in OKLCh, the polar form of OKLab, and returns gamma-encoded
 * sRGB that eightBit can round. Only the two white points outlive a call; they are set on first
 * use and never changed.
 */
#pragma once

// A reference for the CSS colour conversions, written apart from the code
// under test: every RGB matrix is worked out from its space's primaries and
// white point, the D50-D65 adaptation from the Bradford cone responses,
// CIE Lab from the CIE formulas, OKLab from its published matrices on
// linear sRGB, and the gamut mapping step by step as CSS colour states it.
// Everything in double precision, nothing shared with naming/css/.

#include <array>
#include <cmath>
#include <numbers>
#include <optional>

namespace tintaro::naming::css::reference {

using Vector = std::array<double, 3>;
using Matrix = std::array<Vector, 3>;

inline Vector apply(const Matrix& m, const Vector& v)
{
    Vector out{};
    for (int r = 0; r < 3; ++r)
        out[r] = m[r][0] * v[0] + m[r][1] * v[1] + m[r][2] * v[2];
    return out;
}

// Applying the result equals applying `b` first and `a` second, so chains of steps read from right
// to left.
inline Matrix product(const Matrix& a, const Matrix& b)
{
    Matrix out{};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            out[r][c] = a[r][0] * b[0][c] + a[r][1] * b[1][c] + a[r][2] * b[2][c];
    return out;
}

/// Gauss-Jordan elimination with partial pivoting.
inline Matrix inverted(Matrix m)
{
    // Starts as the identity and undergoes each row operation done to `m`; once `m` has become the
    // identity, this holds the inverse. The matrix must be invertible, or a pivot of zero is
    // divided by.
    Matrix out = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
    for (int column = 0; column < 3; ++column) {
        // Takes the row with the largest entry left in this column, since the diagonal one may be
        // zero or so small that dividing by it loses precision.
        int pivot = column;
        for (int r = column + 1; r < 3; ++r)
            if (std::abs(m[r][column]) > std::abs(m[pivot][column]))
                pivot = r;
        std::swap(m[column], m[pivot]);
        std::swap(out[column], out[pivot]);
        // Copied before the loop, which turns the pivot itself into 1; dividing by the live
        // element would leave the later columns unscaled.
        const double scale = m[column][column];
        for (int c = 0; c < 3; ++c) {
            m[column][c] /= scale;
            out[column][c] /= scale;
        }
        for (int r = 0; r < 3; ++r) {
            if (r == column)
                continue;
            // Copied for the same reason as the pivot: the loop changes m[r][column] while the
            // rest of the row still needs its old value.
            const double factor = m[r][column];
            for (int c = 0; c < 3; ++c) {
                m[r][c] -= factor * m[column][c];
                out[r][c] -= factor * out[column][c];
            }
        }
    }
    return out;
}

/// XYZ (Y = 1) of a chromaticity.
inline Vector xyzOfChromaticity(double x, double y)
{
    // `y` must not be zero. For D65, 0.3127 / 0.3290 gives X = 0.9505 and 0.3583 / 0.3290 gives Z
    // = 1.0891.
    return {x / y, 1.0, (1.0 - x - y) / y};
}

inline const Vector& d65()
{
    static const Vector white = xyzOfChromaticity(0.3127, 0.3290);
    return white;
}

inline const Vector& d50()
{
    static const Vector white = xyzOfChromaticity(0.3457, 0.3585);
    return white;
}

/// Linear RGB to XYZ from the primaries' chromaticities: each primary's XYZ
/// scaled so that the three sum to the white.
inline Matrix rgbToXyz(const std::array<std::array<double, 2>, 3>& primaries, const Vector& white)
{
    // One primary per column, so that multiplying by {1, 0, 0} yields the XYZ of the first
    // primary.
    Matrix columns{};
    for (int p = 0; p < 3; ++p) {
        const Vector xyz = xyzOfChromaticity(primaries[p][0], primaries[p][1]);
        for (int r = 0; r < 3; ++r)
            columns[r][p] = xyz[r];
    }
    // Solves columns * scale = white. With the columns scaled by it, RGB {1, 1, 1} lands on the
    // white point.
    const Vector scale = apply(inverted(columns), white);
    for (int r = 0; r < 3; ++r)
        for (int p = 0; p < 3; ++p)
            columns[r][p] *= scale[p];
    return columns;
}

/// The Bradford adaptation from white `from` to white `to`.
inline Matrix bradford(const Vector& from, const Vector& to)
{
    const Matrix cone = {{{0.8951, 0.2664, -0.1614}, {-0.7502, 1.7135, 0.0367}, {0.0389, -0.0685, 1.0296}}};
    const Vector a = apply(cone, from);
    const Vector b = apply(cone, to);
    // Scales each cone response by the ratio of the two whites, which is what carries `from`
    // exactly onto `to`.
    const Matrix gain = {{{b[0] / a[0], 0, 0}, {0, b[1] / a[1], 0}, {0, 0, b[2] / a[2]}}};
    return product(inverted(cone), product(gain, cone));
}

enum class Space { Srgb, SrgbLinear, DisplayP3, Rec2020, A98, Prophoto, XyzD65, XyzD50 };

// The curve works on the magnitude and the sign is put back afterwards, because colours outside
// the gamut have negative components and std::pow of a negative base with a fractional exponent is
// NaN. The other curves do the same. For example, 0.5 decodes to (0.555 / 1.055)^2.4 = 0.214.
inline double srgbDecode(double v)
{
    const double a = std::abs(v);
    return std::copysign(a <= 0.04045 ? a / 12.92 : std::pow((a + 0.055) / 1.055, 2.4), v);
}

// Inverse of srgbDecode; the two split at the same colour, since 0.04045 / 12.92 = 0.0031308.
inline double srgbEncode(double v)
{
    const double a = std::abs(v);
    return std::copysign(a <= 0.0031308 ? 12.92 * a : 1.055 * std::pow(a, 1 / 2.4) - 0.055, v);
}

// Rec. 2020's curve with its constants to 15 places.
inline double rec2020Decode(double v)
{
    const double alpha = 1.09929682680944;
    const double beta = 0.018053968510807;
    // The split is given in linear light as beta, so on the encoded side it lies at 4.5 * beta,
    // about 0.0812.
    const double a = std::abs(v);
    return std::copysign(a < 4.5 * beta ? a / 4.5 : std::pow((a + alpha - 1) / alpha, 1 / 0.45), v);
}

inline double rec2020Encode(double v)
{
    const double alpha = 1.09929682680944;
    const double beta = 0.018053968510807;
    const double a = std::abs(v);
    return std::copysign(a < beta ? 4.5 * a : alpha * std::pow(a, 0.45) - (alpha - 1), v);
}

inline double a98Decode(double v) { return std::copysign(std::pow(std::abs(v), 563.0 / 256.0), v); }
inline double a98Encode(double v) { return std::copysign(std::pow(std::abs(v), 256.0 / 563.0), v); }
// The line and the power meet at 16/512 = 2^-5: divided by 16 it is 2^-9, and so is (2^-5)^1.8.
// prophotoEncode splits at that same 1/512.
inline double prophotoDecode(double v)
{
    const double a = std::abs(v);
    return std::copysign(a <= 16.0 / 512.0 ? a / 16.0 : std::pow(a, 1.8), v);
}
inline double prophotoEncode(double v)
{
    const double a = std::abs(v);
    return std::copysign(a < 1.0 / 512.0 ? 16.0 * a : std::pow(a, 1 / 1.8), v);
}

// What xyzFromSpace and spaceFromXyz need to know of a space: `decode` runs before the matrix,
// `encode` after its inverse.
struct SpaceForm {
    Matrix toXyz;      // linear RGB (or XYZ) to XYZ D65
    double (*decode)(double);
    double (*encode)(double);
};

// Stands in as the curve of spaces that are linear already, so callers need not treat them apart.
inline double identity(double v) { return v; }

inline SpaceForm formOf(Space space)
{
    const std::array<std::array<double, 2>, 3> srgbPrimaries = {{{0.64, 0.33}, {0.30, 0.60}, {0.15, 0.06}}};
    const Matrix none = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
    switch (space) {
    case Space::Srgb:
        return {rgbToXyz(srgbPrimaries, d65()), srgbDecode, srgbEncode};
    case Space::SrgbLinear:
        return {rgbToXyz(srgbPrimaries, d65()), identity, identity};
    case Space::DisplayP3:
        return {rgbToXyz({{{0.680, 0.320}, {0.265, 0.690}, {0.150, 0.060}}}, d65()), srgbDecode, srgbEncode};
    case Space::Rec2020:
        return {rgbToXyz({{{0.708, 0.292}, {0.170, 0.797}, {0.131, 0.046}}}, d65()), rec2020Decode, rec2020Encode};
    case Space::A98:
        return {rgbToXyz({{{0.64, 0.33}, {0.21, 0.71}, {0.15, 0.06}}}, d65()), a98Decode, a98Encode};
    case Space::Prophoto:
        // These primaries are relative to D50, so the matrix first gives XYZ D50 and the
        // adaptation on its left then brings that to D65.
        return {product(bradford(d50(), d65()),
                    rgbToXyz({{{0.734699, 0.265301}, {0.159597, 0.840403}, {0.036598, 0.000105}}}, d50())),
            prophotoDecode, prophotoEncode};
    case Space::XyzD65:
        return {none, identity, identity};
    case Space::XyzD50:
        return {bradford(d50(), d65()), identity, identity};
    }
    return {none, identity, identity};
}

inline Vector xyzFromSpace(Space space, const Vector& c)
{
    const SpaceForm form = formOf(space);
    // Decoding must come first: the matrix holds for linear light only.
    return apply(form.toXyz, {form.decode(c[0]), form.decode(c[1]), form.decode(c[2])});
}

// Nothing is clipped: a colour the space cannot show comes back with components below 0 or above
// 1, which is how gamutMapped recognises it.
inline Vector spaceFromXyz(Space space, const Vector& xyz)
{
    const SpaceForm form = formOf(space);
    const Vector linear = apply(inverted(form.toXyz), xyz);
    return {form.encode(linear[0]), form.encode(linear[1]), form.encode(linear[2])};
}

// CIE Lab relative to D50, with f and its inverse as CIE writes them.
inline Vector labFromXyzD65(const Vector& xyzD65)
{
    const Vector xyz = apply(bradford(d65(), d50()), xyzD65);
    const double delta = 6.0 / 29.0;
    // Cube root above delta^3 (about 0.00886), a straight line below. Both give 6/29 at the split,
    // so there is no jump.
    const auto f = [&](double t) { return t > delta * delta * delta ? std::cbrt(t) : t / (3 * delta * delta) + 4.0 / 29.0; };
    const double fx = f(xyz[0] / d50()[0]);
    const double fy = f(xyz[1] / d50()[1]);
    const double fz = f(xyz[2] / d50()[2]);
    // The white point has fx = fy = fz = 1 and so gives exactly 100, 0, 0.
    return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

inline Vector xyzD65FromLab(const Vector& lab)
{
    const double delta = 6.0 / 29.0;
    // Takes values of f, not ratios of XYZ, hence the split at delta rather than at its cube.
    const auto finv = [&](double t) { return t > delta ? t * t * t : 3 * delta * delta * (t - 4.0 / 29.0); };
    const double fy = (lab[0] + 16) / 116;
    const Vector xyz = {d50()[0] * finv(fy + lab[1] / 500), d50()[1] * finv(fy), d50()[2] * finv(fy - lab[2] / 200)};
    return apply(bradford(d50(), d65()), xyz);
}

// OKLab from linear sRGB, with its published matrices.
inline Vector oklabFromLinearSrgb(const Vector& rgb)
{
    // Each row sums to 1 but for rounding, so white gives three responses of 1 and, after the
    // roots, a lightness of 1 with no colour.
    const Matrix toLms = {{{0.4122214708, 0.5363325363, 0.0514459929}, {0.2119034982, 0.6806995451, 0.1073969566},
        {0.0883024619, 0.2817188376, 0.6299787005}}};
    const Matrix toLab = {{{0.2104542553, 0.7936177850, -0.0040720468}, {1.9779984951, -2.4285922050, 0.4505937099},
        {0.0259040371, 0.7827717662, -0.8086757660}}};
    const Vector lms = apply(toLms, rgb);
    // std::cbrt accepts negative responses, which linear sRGB outside the gamut can produce;
    // std::pow with 1/3 would not.
    return apply(toLab, {std::cbrt(lms[0]), std::cbrt(lms[1]), std::cbrt(lms[2])});
}

inline Vector linearSrgbFromOklab(const Vector& lab)
{
    const Matrix toLms = {{{0.4122214708, 0.5363325363, 0.0514459929}, {0.2119034982, 0.6806995451, 0.1073969566},
        {0.0883024619, 0.2817188376, 0.6299787005}}};
    const Matrix toLab = {{{0.2104542553, 0.7936177850, -0.0040720468}, {1.9779984951, -2.4285922050, 0.4505937099},
        {0.0259040371, 0.7827717662, -0.8086757660}}};
    // Undoes oklabFromLinearSrgb in reverse order: second matrix, roots, first matrix. Inverting
    // the same constants keeps the round trip consistent.
    const Vector roots = apply(inverted(toLab), lab);
    return apply(inverted(toLms), {roots[0] * roots[0] * roots[0], roots[1] * roots[1] * roots[1], roots[2] * roots[2] * roots[2]});
}

inline Vector oklabFromXyzD65(const Vector& xyz)
{
    return oklabFromLinearSrgb(apply(inverted(formOf(Space::SrgbLinear).toXyz), xyz));
}

inline Vector xyzD65FromOklab(const Vector& lab)
{
    return apply(formOf(Space::SrgbLinear).toXyz, linearSrgbFromOklab(lab));
}

inline Vector polar(const Vector& lab)
{
    // std::atan2 gives -180 to 180 degrees, so a = 0 with b negative gives -90 and becomes 270
    // below. A grey with both at 0 gets hue 0.
    double hue = std::atan2(lab[2], lab[1]) * 180 / std::numbers::pi;
    if (hue < 0)
        hue += 360;
    return {lab[0], std::hypot(lab[1], lab[2]), hue};
}

inline Vector rectangular(const Vector& lch)
{
    const double radians = lch[2] * std::numbers::pi / 180;
    return {lch[0], lch[1] * std::cos(radians), lch[1] * std::sin(radians)};
}

// HSL and HWB to sRGB by the textbook sector formulas.
inline Vector srgbFromHsl(double hue, double saturation, double lightness)
{
    // std::fmod keeps the sign of its argument, hence the second pass: -30 stays -30, becomes 330
    // and remains 330.
    hue = std::fmod(std::fmod(hue, 360) + 360, 360);
    const double chroma = (1 - std::abs(2 * lightness - 1)) * saturation;
    const double h = hue / 60;
    // The component between the largest and the smallest: at hue 90, h is 1.5 and x is half the
    // chroma.
    const double x = chroma * (1 - std::abs(std::fmod(h, 2) - 1));
    Vector rgb{};
    if (h < 1) rgb = {chroma, x, 0};
    else if (h < 2) rgb = {x, chroma, 0};
    else if (h < 3) rgb = {0, chroma, x};
    else if (h < 4) rgb = {0, x, chroma};
    else if (h < 5) rgb = {x, 0, chroma};
    else rgb = {chroma, 0, x};
    const double m = lightness - chroma / 2;
    return {rgb[0] + m, rgb[1] + m, rgb[2] + m};
}

inline Vector srgbFromHwb(double hue, double white, double black)
{
    // Too much white and black leaves a grey in their proportion: 0.6 and 0.9 give 0.4. This also
    // keeps the factor below from turning negative.
    if (white + black >= 1)
        return {white / (white + black), white / (white + black), white / (white + black)};
    const Vector pure = srgbFromHsl(hue, 1, 0.5);
    return {pure[0] * (1 - white - black) + white, pure[1] * (1 - white - black) + white,
        pure[2] * (1 - white - black) + white};
}

/// sRGB (gamma-encoded, in [0, 1]) of XYZ D65 by CSS colour's gamut
/// mapping, and whether it was needed.
struct Mapped {
    Vector rgb;
    // Also false when the colour was clipped from within the small tolerance of `inside`.
    bool mapped;
};

/// `oklch`: the colour as OKLCh when it was given so, else worked out.
inline Mapped gamutMapped(const Vector& xyz, std::optional<Vector> oklch = std::nullopt)
{
    const auto inside = [](const Vector& rgb) {
        for (double v : rgb)
            // Within half an 8-bit step the clipped colour is the mapped one.
            if (v < -0.5 / 255 || v > 1 + 0.5 / 255)
                return false;
        return true;
    };
    const auto clip = [](Vector rgb) {
        for (double& v : rgb)
            v = std::min(1.0, std::max(0.0, v));
        return rgb;
    };
    const auto toSrgb = [](const Vector& lch) { return spaceFromXyz(Space::Srgb, xyzD65FromOklab(rectangular(lch))); };
    const auto deltaEOK = [](const Vector& lch, const Vector& rgb) {
        const Vector a = rectangular(lch);
        const Vector b = oklabFromXyzD65(xyzFromSpace(Space::Srgb, rgb));
        return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
    };

    const Vector direct = spaceFromXyz(Space::Srgb, xyz);
    if (inside(direct))
        return {clip(direct), false};
    // A given OKLCh must describe the same colour as `xyz`; its hue and chroma are then used
    // without the rounding of a conversion.
    Vector current = oklch ? *oklch : polar(oklabFromXyzD65(xyz));
    if (current[0] >= 1)
        return {{1, 1, 1}, true};
    if (current[0] <= 0)
        return {{0, 0, 0}, true};
    // The OKLab distance under which a clipped colour passes for the wanted one. `epsilon` ends
    // the search, both by the width of the chroma range and by closeness to this distance.
    const double jnd = 0.02;
    const double epsilon = 0.0001;
    Vector clipped = clip(toSrgb(current));
    if (deltaEOK(current, clipped) < jnd)
        return {clipped, true};
    // Bisects chroma with lightness and hue held fixed. A range of 0.3 is down to `epsilon` after
    // at most 12 halvings.
    double min = 0;
    double max = current[1];
    // True while `min` itself lies inside sRGB. Once `min` is a chroma that had to be clipped,
    // larger ones are judged by distance alone.
    bool minInGamut = true;
    while (max - min > epsilon) {
        const double chroma = (min + max) / 2;
        current[1] = chroma;
        if (minInGamut && inside(toSrgb(current))) {
            min = chroma;
            continue;
        }
        clipped = clip(toSrgb(current));
        const double e = deltaEOK(current, clipped);
        // Clipping is still unnoticeable here, so more chroma is tried, unless the distance is
        // already within `epsilon` of the limit.
        if (e < jnd) {
            if (jnd - e < epsilon)
                break;
            minInGamut = false;
            min = chroma;
        } else {
            max = chroma;
        }
    }
    return {clipped, true};
}

inline std::array<int, 3> eightBit(const Vector& rgb)
{
    std::array<int, 3> out{};
    // Clamping first keeps the result within 0 to 255. Halves round up: 0.5 gives 127.5 and so
    // 128.
    for (int i = 0; i < 3; ++i)
        out[i] = static_cast<int>(std::floor(std::min(1.0, std::max(0.0, rgb[i])) * 255 + 0.5));
    return out;
}

} // namespace tintaro::naming::css::reference
