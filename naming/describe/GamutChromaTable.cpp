/*
 * Divides a colour's chroma by the gamut's chroma at its lightness and hue, interpolated between
 * the four table points around it.
 */
#include "naming/describe/GamutChromaTable.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace tintaro::naming {

namespace {

// [lightness point][hue point], made by GamutChromaTableMaker.cpp.
constexpr float gamutTable[gamutTableLightnessSteps + 1][gamutTableHueSteps + 1] = {
#include "naming/describe/GamutChromaTable.inc"
};

} // namespace

double diamondAngle(double a, double b)
{
    const double sum = std::fabs(a) + std::fabs(b);
    if (sum == 0.0)
        return 0.0;
    // Each quadrant spans one unit: (-1, 1) has sum 2 and gives 1 + 0.5 = 1.5, and (1, -1) gives 3
    // + 0.5 = 3.5.
    if (b >= 0.0)
        return a >= 0.0 ? b / sum : 1.0 - a / sum;
    return a < 0.0 ? 2.0 - b / sum : 3.0 + a / sum;
}

double relativeChroma(double lightness, double a, double b)
{
    const double chroma = std::sqrt(a * a + b * b);
    if (!(chroma > 0.0) || !(lightness > 0.0 && lightness < 1.0))
        return 0.0;
    const double l = lightness * gamutTableLightnessSteps;
    const double h = std::clamp(diamondAngle(a, b), 0.0, 4.0) * (gamutTableHueSteps / 4.0);
    // Stopping one short of the last point keeps row + 1 and column + 1 inside the table. An angle
    // of 4 gives h = 256, so column 255 with v = 1, which reads the last hue point alone.
    const auto row = std::min(static_cast<std::size_t>(l), std::size_t {gamutTableLightnessSteps - 1});
    const auto column = std::min(static_cast<std::size_t>(h), std::size_t {gamutTableHueSteps - 1});
    const double u = l - static_cast<double>(row);
    const double v = h - static_cast<double>(column);
    const double most = (1.0 - u) * ((1.0 - v) * gamutTable[row][column] + v * gamutTable[row][column + 1])
        + u * ((1.0 - v) * gamutTable[row + 1][column] + v * gamutTable[row + 1][column + 1]);
    // Chroma is positive here, so the division happens only when the interpolated maximum is too.
    return most > chroma ? chroma / most : 1.0;
}

} // namespace tintaro::naming
