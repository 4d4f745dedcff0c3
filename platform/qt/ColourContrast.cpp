/*
 * Turns sRGB channels into linear light, weighs them into a luminance, and compares two
 * luminances; alpha plays no part.
 */
#include "platform/qt/ColourContrast.h"

#include <algorithm>
#include <cmath>

namespace tintaro::platform::qt {

namespace {

double linear(double channel)
{
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double relativeLuminance(const QColor& colour)
{
    const QColor rgb = colour.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) + 0.0722 * linear(rgb.blueF());
}

} // namespace

double contrastRatio(const QColor& a, const QColor& b)
{
    const double first = relativeLuminance(a);
    const double second = relativeLuminance(b);
    // Larger over smaller makes the argument order irrelevant: white and black give 1.05 / 0.05 =
    // 21, equal colours 1.
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

} // namespace tintaro::platform::qt
