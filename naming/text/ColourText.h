#pragma once

// Colour text: a number sign and three two-digit hexadecimal pairs for red,
// green and blue ("#ff8000"). The first character, a whole UTF-8 character
// of one to four bytes ("#", "＃", "é"), is never examined; the three pairs
// follow it and whatever comes after them is ignored when reading.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tintaro::naming {

/// Red, green and blue as signed 32-bit integers, nominally 0–255.
struct Components {
    int32_t red = 0;
    int32_t green = 0;
    int32_t blue = 0;
    friend bool operator==(const Components&, const Components&) = default;
};

/// Red, green and blue as single-precision fractions, nominally 0–1.
struct Fractions {
    float red = 0.0f;
    float green = 0.0f;
    float blue = 0.0f;
    friend bool operator==(const Fractions&, const Fractions&) = default;
};

/// Any first character, then three pairs of hexadecimal digits (either case).
bool isWellFormedColourText(std::string_view text);

/// Integer reading; nothing when the text is not well formed.
std::optional<Components> readColourText(std::string_view text);

/// The same reading packed as 0xRRGGBB, or kNotAColourText: for loops over
/// many texts, which keep the answers in four bytes each and need not take
/// them apart from an optional returned through memory.
inline constexpr uint32_t kNotAColourText = UINT32_MAX;
uint32_t readPackedColourText(std::string_view text);

/// Fraction reading: each pair's value divided by 255 in single precision;
/// nothing when the text is not well formed.
std::optional<Fractions> readColourTextFractions(std::string_view text);

/// Writing: "#%02x%02x%02x", unclamped; a negative component is written as
/// its 32-bit two's complement.
std::string writeColourText(int32_t red, int32_t green, int32_t blue);

/// Room for any colour text written.
struct ColourTextBuffer {
    char bytes[1 + 3 * 8];
};

/// The same writing into `buffer`, without allocating: the text, valid while
/// the buffer lives and is not written again.
std::string_view writeColourText(int32_t red, int32_t green, int32_t blue, ColourTextBuffer& buffer);

/// A host colour component to an integer: narrowed to single precision,
/// multiplied by 255 in single precision, truncated toward zero. Saturates
/// at the 32-bit limits; NaN gives 0.
int32_t componentFromFraction(double fraction);

/// An integer to a host colour component: value / 255.0 in double precision.
double fractionFromComponent(int32_t value);

} // namespace tintaro::naming
