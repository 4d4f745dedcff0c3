#include "naming/css/CssColourWriter.h"

#include "naming/css/ColourSpaces.h"
#include "naming/css/CssColourReader.h"

#include <array>
#include <charconv>
#include <cstdio>
#include <string_view>

namespace tintaro::naming::css {

namespace {

// Enough for every colour: with 8 decimals any component of these forms
// lies far closer than the half step of 1/255 that rounding allows.
constexpr int kMostDecimals = 8;

/// `value` with `decimals` decimals, trailing zeros and a lone "-0" dropped.
std::string fixed(double value, int decimals)
{
    char digits[64];
    const auto end = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, decimals).ptr;
    std::string text(digits, end);
    if (text.find('.') != std::string::npos) {
        while (text.back() == '0')
            text.pop_back();
        if (text.back() == '.')
            text.pop_back();
    }
    if (text == "-0")
        text = "0";
    return text;
}

struct Form {
    std::string_view function;
    std::array<std::string_view, 3> suffixes;  // "%" or nothing, after each component
};

std::string written(const Form& form, const Triple& values, const std::array<int, 3>& decimals)
{
    std::string text(form.function);
    text += '(';
    for (std::size_t i = 0; i < 3; ++i) {
        if (i > 0)
            text += ' ';
        text += fixed(values[i], decimals[i]);
        text += form.suffixes[i];
    }
    text += ')';
    return text;
}

/// Read back as the same colour, and inside sRGB: a text whose decimals
/// took it out of sRGB would be gamut mapped (GamutMapping.h) on reading,
/// and said to be so.
bool readsBackAs(const std::string& text, const Rgb8& colour)
{
    const CssRead read = readCssColour(text);
    return read && read->rgb == colour && !read->gamutMapped;
}

/// The text with the fewest decimals that reads back as `colour`: the
/// fewest for all components alike, then each component cut further while
/// the text still reads back, until no component can lose a decimal (a cut
/// of one can make room for a cut of another). Each cut rounds the exact
/// value afresh.
std::string shortest(const Form& form, const Triple& values, const Rgb8& colour)
{
    int common = 0;
    while (common < kMostDecimals && !readsBackAs(written(form, values, {common, common, common}), colour))
        ++common;
    std::array<int, 3> decimals = {common, common, common};
    // Every cut lowers the sum of the decimals: at most 3 * kMostDecimals passes.
    for (bool cut = true; cut;) {
        cut = false;
        for (std::size_t i = 0; i < 3; ++i) {
            for (int fewer = 0; fewer < decimals[i]; ++fewer) {
                std::array<int, 3> trial = decimals;
                trial[i] = fewer;
                if (readsBackAs(written(form, values, trial), colour)) {
                    decimals = trial;
                    cut = true;
                    break;
                }
            }
        }
    }
    return written(form, values, decimals);
}

Triple srgbOf(const Rgb8& colour)
{
    return {colour.red / 255.0, colour.green / 255.0, colour.blue / 255.0};
}

/// A hue that would be written as 360 is written as 0, the same hue.
double hueBelowFullTurn(double hue)
{
    return hue >= 359.99999999 ? 0.0 : hue;
}

} // namespace

std::string writeHex(const Rgb8& colour)
{
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", colour.red, colour.green, colour.blue);
    return text;
}

std::string writeRgb(const Rgb8& colour)
{
    return "rgb(" + std::to_string(colour.red) + " " + std::to_string(colour.green) + " " + std::to_string(colour.blue)
        + ")";
}

std::string writeHsl(const Rgb8& colour)
{
    const Triple hsl = hslFromSrgb(srgbOf(colour));
    const Triple values = {hueBelowFullTurn(hsl[0]), hsl[1] * 100.0, hsl[2] * 100.0};
    return shortest({"hsl", {"", "%", "%"}}, values, colour);
}

std::string writeOklch(const Rgb8& colour)
{
    Triple oklch = polarFromRectangular(oklabFromXyzD65(xyzD65From(ColourSpace::Srgb, srgbOf(colour))));
    // A grey's hue is whatever round-off made it: it has none.
    if (colour.red == colour.green && colour.green == colour.blue)
        oklch = {oklch[0], 0.0, 0.0};
    const Triple values = {oklch[0] * 100.0, oklch[1], hueBelowFullTurn(oklch[2])};
    return shortest({"oklch", {"%", "", ""}}, values, colour);
}

} // namespace tintaro::naming::css
