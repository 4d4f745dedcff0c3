// Reads arbitrary bytes as intValue and floatValue against the C library's
// strtoll and strtof in the C locale, and checks the text operations'
// promises on the same bytes.

#include "fuzz/FuzzCheck.h"
#include "platform/text/Text.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

using namespace tintaro::platform;

namespace {

using tintaro::fuzzing::require;

void checkNumbers(const std::string& text)
{
    // The C library reads up to the first NUL, and so must we.
    const std::string untilNul = text.substr(0, text.find('\0'));

    const long long wide = std::strtoll(untilNul.c_str(), nullptr, 10);
    const auto expectedInt = static_cast<int32_t>(std::clamp<long long>(
        wide, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
    require(readIntValue(text) == expectedInt, "readIntValue differs from strtoll");

    // strtof also reads hexadecimal numbers, which floatValue does not.
    if (untilNul.find_first_of("xX") == std::string::npos) {
        const float expected = std::strtof(untilNul.c_str(), nullptr);
        const float actual = readFloatValue(text);
        if (std::isnan(expected))
            require(std::isnan(actual), "readFloatValue misses a NaN");
        else
            require(std::bit_cast<uint32_t>(actual) == std::bit_cast<uint32_t>(expected),
                "readFloatValue differs from strtof");
    }
    require(readIntValue(formatIntValue(expectedInt)) == expectedInt, "formatIntValue does not read back");
}

void checkTexts(std::string_view a, std::string_view b, uint64_t location, uint64_t length)
{
    const uint64_t units = utf16Length(a);
    require(units <= a.size(), "more UTF-16 units than bytes");
    require(substringWithRange(a, {0, units}) == a, "the whole range is not the whole text");
    const std::string part = substringWithRange(a, {location, length});
    require(part.size() <= a.size() && a.find(part) != std::string_view::npos, "a substring that is not in the text");

    const int ab = compareTexts(a, b);
    const int ba = compareTexts(b, a);
    require((ab < 0) == (ba > 0) && (ab == 0) == (ba == 0), "compareTexts is not antisymmetric");
    require((ab == 0) == (a == b), "compareTexts calls different texts equal");

    const std::string folded = foldCase(a);
    require(foldCase(folded) == folded, "folding twice changes the text");
    require(hasPrefixIgnoringCase(a, b) == folded.starts_with(foldCase(b)), "hasPrefixIgnoringCase breaks its definition");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    checkNumbers(text);

    // The first bytes choose a range; the rest splits into two texts.
    uint64_t location = 0;
    uint64_t length = 0;
    std::string_view rest(text);
    if (rest.size() >= 2) {
        location = static_cast<unsigned char>(rest[0]);
        length = static_cast<unsigned char>(rest[1]);
        if (length == 0xFF)
            length = UINT64_MAX;
        rest.remove_prefix(2);
    }
    const std::size_t half = rest.size() / 2;
    checkTexts(rest.substr(0, half), rest.substr(half), location, length);
    checkTexts(rest, rest.substr(0, half), location, length);
    return 0;
}
