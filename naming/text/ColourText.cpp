#include "naming/text/ColourText.h"

#include "base/Ascii.h"
#include "base/Utf8.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>

namespace tintaro::naming {
namespace {

// Where the red, green and blue pairs lie after the first character, which
// is never examined.
constexpr std::size_t kRedAt = 0;
constexpr std::size_t kGreenAt = 2;
constexpr std::size_t kBlueAt = 4;
constexpr std::size_t kPairsLength = 6;

// The first character is a whole UTF-8 character, so that "＃ff8000" typed
// with an input method reads like "#ff8000"; a byte that begins no
// well-formed character is a character of its own.
std::string_view afterFirstCharacter(std::string_view text)
{
    if (text.empty())
        return text;
    if (static_cast<unsigned char>(text.front()) < 0x80)
        return text.substr(1);  // the usual number sign
    const std::optional<base::Utf8Sequence> first = base::decodeUtf8(text, 0);
    return text.substr(first ? first->length : 1);
}

// Each byte's value as a hexadecimal digit, or kNotHex: six look-ups and
// one test read the three pairs, with no branch per digit. Locale-independent
// on purpose: only the ASCII digits and letters count.
constexpr uint8_t kNotHex = 0x80;
constexpr std::array<uint8_t, 256> kHexValue = [] {
    std::array<uint8_t, 256> values {};
    for (int byte = 0; byte < 256; ++byte) {
        const int digit = base::hexDigitValue(static_cast<char32_t>(byte));
        values[static_cast<std::size_t>(byte)] = digit < 0 ? kNotHex : static_cast<uint8_t>(digit);
    }
    return values;
}();

// Packed as 0xRRGGBB, or kNotAColourText. Six scalars rather than an array,
// which went through the stack and was read back wider than written.
uint32_t readPackedPairs(std::string_view pairs)
{
    if (pairs.size() < kPairsLength)
        return kNotAColourText;
    const auto digit = [pairs](std::size_t at) { return uint32_t {kHexValue[static_cast<unsigned char>(pairs[at])]}; };
    const uint32_t r1 = digit(kRedAt), r0 = digit(kRedAt + 1);
    const uint32_t g1 = digit(kGreenAt), g0 = digit(kGreenAt + 1);
    const uint32_t b1 = digit(kBlueAt), b0 = digit(kBlueAt + 1);
    if ((r1 | r0 | g1 | g0 | b1 | b0) & kNotHex)
        return kNotAColourText;
    return r1 << 20 | r0 << 16 | g1 << 12 | g0 << 8 | b1 << 4 | b0;
}

std::optional<Components> readPairs(std::string_view pairs)
{
    const uint32_t packed = readPackedPairs(pairs);
    if (packed == kNotAColourText)
        return std::nullopt;
    return Components {static_cast<int32_t>(packed >> 16), static_cast<int32_t>(packed >> 8 & 0xFF),
        static_cast<int32_t>(packed & 0xFF)};
}

char* writeComponent(char* out, int32_t component)
{
    // %02x of a signed value prints its unsigned 32-bit pattern.
    const auto bits = static_cast<uint32_t>(component);
    if (bits <= 0xFF) {
        constexpr char kHex[] = "0123456789abcdef";
        out[0] = kHex[bits >> 4];
        out[1] = kHex[bits & 0xF];
        return out + 2;
    }
    const auto [end, error] = std::to_chars(out, out + 8, bits, 16);
    (void)error;  // eight digits always hold a 32-bit value
    return end;
}

} // namespace

bool isWellFormedColourText(std::string_view text)
{
    return readPairs(afterFirstCharacter(text)).has_value();
}

std::optional<Components> readColourText(std::string_view text)
{
    return readPairs(afterFirstCharacter(text));
}

uint32_t readPackedColourText(std::string_view text)
{
    return readPackedPairs(afterFirstCharacter(text));
}

std::optional<Fractions> readColourTextFractions(std::string_view text)
{
    const std::optional<Components> components = readColourText(text);
    if (!components)
        return std::nullopt;
    // Single precision throughout: the integer widened to float, then divided.
    const auto fraction = [](int32_t value) { return static_cast<float>(value) / 255.0f; };
    return Fractions {fraction(components->red), fraction(components->green), fraction(components->blue)};
}

std::string writeColourText(int32_t red, int32_t green, int32_t blue)
{
    ColourTextBuffer buffer;
    return std::string(writeColourText(red, green, blue, buffer));
}

std::string_view writeColourText(int32_t red, int32_t green, int32_t blue, ColourTextBuffer& buffer)
{
    char* out = buffer.bytes;
    *out++ = '#';
    out = writeComponent(out, red);
    out = writeComponent(out, green);
    out = writeComponent(out, blue);
    return {buffer.bytes, static_cast<std::size_t>(out - buffer.bytes)};
}

int32_t componentFromFraction(double fraction)
{
    constexpr int32_t kMost = std::numeric_limits<int32_t>::max();
    constexpr int32_t kLeast = std::numeric_limits<int32_t>::min();
    if (std::isnan(fraction))
        return 0;
    // Narrowing a double beyond the float range is undefined; any such value
    // would overflow the product anyway, so it saturates here.
    if (fraction > static_cast<double>(std::numeric_limits<float>::max()))
        return kMost;
    if (fraction < -static_cast<double>(std::numeric_limits<float>::max()))
        return kLeast;
    const float product = static_cast<float>(fraction) * 255.0f;
    // 2^31 is exact in float; the float below -2^31 is -2^31 - 256, so these
    // two tests leave exactly the products whose truncation fits in int32.
    if (product >= 2147483648.0f)
        return kMost;
    if (product < -2147483648.0f)
        return kLeast;
    return static_cast<int32_t>(product);
}

double fractionFromComponent(int32_t value)
{
    return static_cast<double>(value) / 255.0;
}

} // namespace tintaro::naming
