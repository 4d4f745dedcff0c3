// Reads arbitrary bytes as a colour text, as integers and as fractions,
// against a plain reading of the three pairs; writes components taken from
// the same bytes against printf's "#%02x%02x%02x"; and turns fractions back
// into integers as the page does.

#include "fuzz/FuzzCheck.h"
#include "naming/text/ColourText.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

using namespace tintaro::naming;

namespace {

using tintaro::fuzzing::require;

/// A pair of hexadecimal digits at `at`, by the C library's reading.
std::optional<int32_t> pairAt(std::string_view text, std::size_t at)
{
    // Reads two bytes without a bounds check, so the caller must first know that `at + 1` lies
    // inside the text.
    const char pair[3] = {text[at], text[at + 1], '\0'};
    // Both characters are tested first because strtol alone would also take a leading space or
    // sign: "+5" would read as 5.
    if (!std::isxdigit(static_cast<unsigned char>(pair[0])) || !std::isxdigit(static_cast<unsigned char>(pair[1])))
        return std::nullopt;
    return static_cast<int32_t>(std::strtol(pair, nullptr, 16));
}

/// The length of the first character: the shortest well-formed UTF-8 start,
/// or one byte when none is.
std::size_t firstCharacterLength(std::string_view text)
{
    // Lengths are tried upwards, so an ASCII byte ends the search at 1; for "é12" the lone lead
    // byte is refused and two bytes pass.
    for (std::size_t length = 1; length <= 4 && length <= text.size(); ++length)
        if (tintaro::fuzzing::isWellFormedUtf8(text.substr(0, length)))
            return length;
    // Also the answer for empty text, which the caller's size test then turns away.
    return 1;
}

void checkReading(std::string_view text)
{
    std::optional<Components> expected;
    const std::size_t skip = firstCharacterLength(text);
    // The first character may be anything, and whatever follows the six digits is ignored:
    // "#ff8c00zz" has skip 1 and 9 >= 7 bytes, and gives 255, 140, 0.
    if (text.size() >= skip + 6) {
        const auto red = pairAt(text, skip);
        const auto green = pairAt(text, skip + 2);
        const auto blue = pairAt(text, skip + 4);
        if (red && green && blue)
            expected = Components{*red, *green, *blue};
    }
    require(isWellFormedColourText(text) == expected.has_value(), "isWellFormedColourText disagrees with the pairs");
    require(readColourText(text) == expected, "integer reading differs from the pairs");

    const std::optional<Fractions> fractions = readColourTextFractions(text);
    require(fractions.has_value() == expected.has_value(), "fraction reading accepts what integer reading refuses");
    // Past this point both optionals hold a value, so they can be dereferenced.
    if (!expected)
        return;
    const float expectedFractions[] = {float(expected->red) / 255.0f, float(expected->green) / 255.0f,
        float(expected->blue) / 255.0f};
    const float actualFractions[] = {fractions->red, fractions->green, fractions->blue};
    const int32_t values[] = {expected->red, expected->green, expected->blue};
    for (int i = 0; i < 3; ++i) {
        // Comparing bits makes a difference in the last place count, with no tolerance.
        require(std::bit_cast<uint32_t>(actualFractions[i]) == std::bit_cast<uint32_t>(expectedFractions[i]),
            "a fraction is not the pair divided by 255 in single precision");
        // The page turns the fraction back into the same integer.
        require(componentFromFraction(actualFractions[i]) == values[i], "a fraction does not come back as its pair");
        // The way back truncates, so a product even slightly below the integer would come out one
        // too small.
        require(componentFromFraction(fractionFromComponent(values[i])) == values[i],
            "a component does not come back through double precision");
    }

    // Writing gives the pairs back in lower case.
    std::string lower(text.substr(skip, 6));
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The first character is not kept: "éFF8C00" is written as "#ff8c00".
    require(writeColourText(expected->red, expected->green, expected->blue) == "#" + lower,
        "writing does not give the pairs back");
}

void checkWriting(int32_t red, int32_t green, int32_t blue)
{
    // Room for the longest result: "#", three times eight digits and the terminator take 26 bytes,
    // as a negative component prints as eight digits.
    char expected[32];
    std::snprintf(expected, sizeof expected, "#%02x%02x%02x", static_cast<unsigned>(red),
        static_cast<unsigned>(green), static_cast<unsigned>(blue));
    const std::string written = writeColourText(red, green, blue);
    require(written == expected, "writing differs from printf");
    const bool inRange = red >= 0 && red <= 255 && green >= 0 && green <= 255 && blue >= 0 && blue <= 255;
    // Out of range, a component takes more than two digits and shifts the pairs: 256, 0, 0 gives
    // "#1000000", which reads as 16, 0, 0.
    if (inRange)
        require(readColourText(written) == Components{red, green, blue}, "a written text does not read back");
}

void checkComponentFromFraction(double fraction)
{
    // Stays 0 for NaN.
    int32_t expected = 0;
    if (!std::isnan(fraction)) {
        // Beyond the float range the narrowing gives an infinity.
        constexpr float infinity = std::numeric_limits<float>::infinity();
        // Converting a double beyond float's range is undefined in C++, so the infinity is chosen
        // by hand.
        const float narrowed = std::fabs(fraction) > std::numeric_limits<float>::max()
            ? (std::signbit(fraction) ? -infinity : infinity)
            : static_cast<float>(fraction);
        // The product is taken in single precision and cut toward zero: 0.5 gives 127.5, then 127.
        const double truncated = std::trunc(static_cast<double>(narrowed * 255.0f));
        // Clamped before the cast, which is undefined for values int32_t cannot hold; infinities
        // end here too.
        if (truncated >= 2147483647.0)
            expected = std::numeric_limits<int32_t>::max();
        else if (truncated <= -2147483648.0)
            expected = std::numeric_limits<int32_t>::min();
        else
            expected = static_cast<int32_t>(truncated);
    }
    require(componentFromFraction(fraction) == expected, "componentFromFraction differs from its definition");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    checkReading(text);

    if (size >= 12) {
        int32_t components[3];
        // Copied because the input need not be aligned for int32_t; any bit pattern may come,
        // negative ones included.
        std::memcpy(components, data, sizeof components);
        checkWriting(components[0], components[1], components[2]);
    }
    if (size >= 8) {
        double fraction;
        // Taken from the end, so from 20 bytes on the fraction and the components share no bytes
        // and can be varied separately.
        std::memcpy(&fraction, data + size - 8, sizeof fraction);
        checkComponentFromFraction(fraction);
    }
    return 0;
}
