// Writes the table GamutChromaTable.cpp reads: the gamut's chroma at each
// lightness and hue point, one row of the C++ initialiser per lightness.
//
//   tintaro_gamut_table_maker OUTPUT

#include "naming/describe/GamutChroma.h"
#include "naming/describe/GamutChromaTable.h"

#include <cmath>
#include <cstdio>

namespace {

// The unit direction of a diamond angle (the inverse of diamondAngle).
void directionOf(double angle, double& cosHue, double& sinHue)
{
    double a = 0.0;
    double b = 0.0;
    if (angle < 1.0) {
        a = 1.0 - angle;
        b = angle;
    } else if (angle < 2.0) {
        a = 1.0 - angle;
        b = 2.0 - angle;
    } else if (angle < 3.0) {
        a = angle - 3.0;
        b = 2.0 - angle;
    } else {
        a = angle - 3.0;
        b = angle - 4.0;
    }
    const double length = std::hypot(a, b);
    cosHue = a / length;
    sinHue = b / length;
}

} // namespace

int main(int argc, char** argv)
{
    using namespace tintaro::naming;
    if (argc != 2) {
        std::fprintf(stderr, "usage: tintaro_gamut_table_maker OUTPUT\n");
        return 2;
    }
    std::FILE* out = std::fopen(argv[1], "w");
    if (!out) {
        std::perror(argv[1]);
        return 1;
    }
    std::fprintf(out, "// Made by naming/describe/GamutChromaTableMaker.cpp: do not edit.\n");
    for (int row = 0; row <= gamutTableLightnessSteps; ++row) {
        const double lightness = static_cast<double>(row) / gamutTableLightnessSteps;
        std::fprintf(out, "{");
        for (int column = 0; column <= gamutTableHueSteps; ++column) {
            double cosHue = 0.0;
            double sinHue = 0.0;
            directionOf(4.0 * column / gamutTableHueSteps, cosHue, sinHue);
            std::fprintf(out, "%.6ef,", gamutChroma(lightness, cosHue, sinHue));
        }
        std::fprintf(out, "},\n");
    }
    return std::fclose(out) == 0 ? 0 : 1;
}
