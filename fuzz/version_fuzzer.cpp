// Version numbers as the version check reads them (floatValue): any
// single-precision value written in any of the usual ways, after any
// leading white space and before any text that cannot continue a number
// (a letter, a blank, a dash, a NUL), reads back bit for bit; and a
// version text from the rest of the input reads the same with leading
// white space in front of it.

#include "platform/text/Text.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

using namespace tintaro::platform;

namespace {

void check(bool holds, const char* what, std::string_view text)
{
    if (!holds) {
        std::fprintf(stderr, "version_fuzzer: %s: \"%.*s\"\n", what, static_cast<int>(text.size()), text.data());
        std::abort();
    }
}

bool sameNumber(float a, float b)
{
    return std::isnan(a) ? std::isnan(b) : std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b);
}

constexpr std::string_view blanks[] = {"", " ", "\t", "\n", "\r", "\v", "\f", "  \t\n"};
// None of these can continue a number that has just ended.
constexpr std::string_view endings[] = {"", " ", "b2", "-1", "a", "/", "_", std::string_view("\0" "5", 2), "x1"};

std::string written(float value, unsigned how)
{
    char digits[128];
    std::to_chars_result result{};
    switch (how % 6) {
    case 0:
        result = std::to_chars(digits, digits + sizeof digits, value);
        break;
    case 1:
        result = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed);
        break;
    case 2:
        result = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::scientific);
        break;
    case 3:
        result = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::general, 9);
        break;
    case 4:
        result = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::scientific, 8);
        break;
    default: {
        // printf's forms: upper-case exponent, explicit plus sign.
        const int length = std::snprintf(digits, sizeof digits, "%+.9E", static_cast<double>(value));
        return std::string(digits, static_cast<std::size_t>(length));
    }
    }
    return std::string(digits, result.ptr);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 6)
        return 0;
    float value;
    std::memcpy(&value, data, sizeof value);
    const unsigned how = data[4];
    const unsigned decoration = data[5];
    const std::string_view rest(reinterpret_cast<const char*>(data) + 6, size - 6);

    if (std::isfinite(value)) {
        const std::string_view ending = endings[(decoration / std::size(blanks)) % std::size(endings)];
        const std::string text = std::string(blanks[decoration % std::size(blanks)]) + written(value, how)
            + std::string(ending) + (ending.empty() ? std::string() : std::string(rest));
        // After an ending, the rest of the input cannot change the number.
        check(sameNumber(readFloatValue(text), value), "a written number does not read back", text);
    }

    const float plain = readFloatValue(rest);
    const std::string indented = std::string(blanks[decoration % std::size(blanks)]) + std::string(rest);
    check(sameNumber(readFloatValue(indented), plain), "leading white space changes the version", indented);
    return 0;
}
