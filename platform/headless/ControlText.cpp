#include "platform/headless/ControlText.h"

#include <charconv>

namespace tintaro::platform::headless {

constexpr std::array<ControlText::SmallDecimal, 256> ControlText::makeSmallDecimals()
{
    std::array<SmallDecimal, 256> decimals {};
    for (int value = 0; value < 256; ++value) {
        SmallDecimal& decimal = decimals[static_cast<std::size_t>(value)];
        char reversed[3] = {};
        uint8_t size = 0;
        int rest = value;
        do {
            reversed[size++] = static_cast<char>('0' + rest % 10);
            rest /= 10;
        } while (rest > 0);
        for (uint8_t i = 0; i < size; ++i)
            decimal.digits[i] = reversed[size - 1 - i];
        decimal.size = size;
    }
    return decimals;
}

// Made by the compiler: no start-up code, and ready before any control is.
constinit const std::array<ControlText::SmallDecimal, 256> ControlText::smallDecimals = makeSmallDecimals();

void ControlText::assignLong(std::string_view text)
{
    // std::string::assign copes with a text that is part of itself.
    longText_.assign(text);
    long_ = true;
}

void ControlText::assignOtherInt(int32_t value)
{
    // A sign and ten digits always fit.
    const auto written = std::to_chars(short_, short_ + shortCapacity, value);
    size_ = static_cast<uint8_t>(written.ptr - short_);
}

} // namespace tintaro::platform::headless
