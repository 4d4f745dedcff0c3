/*
 * Bisects along a ray of constant lightness and hue, converting each trial chroma to linear sRGB
 * and keeping it while all three channels stay within 0 to 1.
 */
#include "naming/describe/GamutChroma.h"

namespace tintaro::naming {

namespace {

// OKLab to linear sRGB, the inverse matrices of the forward conversion.
bool displayable(double lightness, double a, double b)
{
    const double l = lightness + 0.3963377774 * a + 0.2158037573 * b;
    const double m = lightness - 0.1055613458 * a - 0.0638541728 * b;
    const double s = lightness - 0.0894841775 * a - 1.2914855480 * b;
    const double l3 = l * l * l;
    const double m3 = m * m * m;
    const double s3 = s * s * s;
    const double red = 4.0767416621 * l3 - 3.3077115913 * m3 + 0.2309699292 * s3;
    const double green = -1.2684380046 * l3 + 2.6097574011 * m3 - 0.3413193965 * s3;
    const double blue = -0.0041960863 * l3 - 0.7034186147 * m3 + 1.7076147010 * s3;
    // Rounding can put a channel of a colour on the gamut's edge a hair outside 0 to 1.
    constexpr double slack = 1e-9;
    return red >= -slack && red <= 1 + slack && green >= -slack && green <= 1 + slack && blue >= -slack
        && blue <= 1 + slack;
}

} // namespace

double gamutChroma(double lightness, double cosHue, double sinHue)
{
    // Written as a negation so that a NaN lightness gives 0 too.
    if (!(lightness > 0.0 && lightness < 1.0))
        return 0.0;
    // sRGB's most chromatic colour, its blue, has an OKLab chroma under 0.32.
    double inside = 0.0;
    double outside = 0.4;
    // Each pass halves the interval: from 0.4 it takes 19 to get under 1e-6. The lower end is
    // returned, a chroma that passed the test, or 0.
    while (outside - inside > 1e-6) {
        const double middle = 0.5 * (inside + outside);
        if (displayable(lightness, middle * cosHue, middle * sinHue))
            inside = middle;
        else
            outside = middle;
    }
    return inside;
}

} // namespace tintaro::naming
