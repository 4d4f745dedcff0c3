#include "naming/text/ColourText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <string_view>

namespace tintaro::naming {
namespace {

constexpr int32_t kMost = std::numeric_limits<int32_t>::max();
constexpr int32_t kLeast = std::numeric_limits<int32_t>::min();

struct ReadingCase {
    std::string text;
    Components expected;
};

TEST(ColourTextReading, WellFormedTextsGiveTheirPairs)
{
    const ReadingCase cases[] = {
        {"#ff8000", {255, 128, 0}},
        {"#FF8000", {255, 128, 0}},
        {"#Ff80aB", {255, 128, 171}},
        {"#000000", {0, 0, 0}},
        {"#ffffff", {255, 255, 255}},
        {"#0a0b0c", {10, 11, 12}},
        // Character 0 is never examined.
        {"xff8000", {255, 128, 0}},
        {"0ff8000", {255, 128, 0}},
        {std::string("\0ff8000", 7), {255, 128, 0}},
        // ...and it is a whole UTF-8 character, whatever its length.
        {"\xc3\xa9" "ff8000", {255, 128, 0}},          // é
        {"\xef\xbc\x83" "ff8000", {255, 128, 0}},      // a full-width number sign
        {"\xf0\x9f\x8e\xa8" "ff8000", {255, 128, 0}}, // a four-byte character
        {"\xef\xbc\x83" "FF8000\xef\xbc\x83", {255, 128, 0}},
        // A byte that begins no character is one on its own.
        {"\xff" "ff8000", {255, 128, 0}},
        {"\x80" "ff8000", {255, 128, 0}},
        // Characters from position 7 on are ignored.
        {"#ff8000zz", {255, 128, 0}},
        {"#ff80001234", {255, 128, 0}},
        {"#ff8000 ", {255, 128, 0}},
    };
    for (const ReadingCase& c : cases) {
        SCOPED_TRACE("text \"" + c.text + "\"");
        EXPECT_TRUE(isWellFormedColourText(c.text));
        const std::optional<Components> read = readColourText(c.text);
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(*read, c.expected);
        const auto expectedPacked = static_cast<uint32_t>(c.expected.red << 16 | c.expected.green << 8 | c.expected.blue);
        EXPECT_EQ(readPackedColourText(c.text), expectedPacked);
    }
}

TEST(ColourTextReading, MalformedTextsReadAsNothing)
{
    const std::string cases[] = {
        "",
        "#",
        "#ff800",    // six characters
        "ff8000",    // no first character: the pairs are shifted
        "#gf8000",
        "#ff8g00",
        "#ff800g",
        "#0xff00",   // a prefix is not a digit
        "#ff0x00",
        "#+f8000",
        "#-f8000",
        "# f8000",
        "#f 8000",
        "#ff80 0",
        std::string("#ff\0" "000", 7),
        "#\xef\xbc\x91" "f8000",  // a full-width digit is not a hexadecimal digit
        "\xef\xbc\x83" "ff800",   // a whole first character, then only five digits
        "\xef\xbc" "ff8000",       // a character cut short: its first byte alone is skipped
        "\xc3\xa9",                // nothing but the first character
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE("text \"" + text + "\"");
        EXPECT_FALSE(isWellFormedColourText(text));
        EXPECT_FALSE(readColourText(text).has_value());
        EXPECT_FALSE(readColourTextFractions(text).has_value());
        EXPECT_EQ(readPackedColourText(text), kNotAColourText);
    }
}

TEST(ColourTextReading, LooksNoFurtherThanTheTextItIsGiven)
{
    const std::string_view whole = "#ff8000";
    for (std::size_t length = 0; length < whole.size(); ++length) {
        SCOPED_TRACE("first " + std::to_string(length) + " characters");
        EXPECT_FALSE(isWellFormedColourText(whole.substr(0, length)));
        EXPECT_FALSE(readColourText(whole.substr(0, length)).has_value());
        EXPECT_EQ(readPackedColourText(whole.substr(0, length)), kNotAColourText);
    }
    EXPECT_EQ(readColourText(whole.substr(0, 7)), (Components {255, 128, 0}));
}

TEST(ColourTextReading, FractionsAreThePairsOver255InSinglePrecision)
{
    const std::optional<Fractions> read = readColourTextFractions("#ff8000");
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->red, 1.0f);
    EXPECT_EQ(read->green, 0.501960814f);
    EXPECT_EQ(read->blue, 0.0f);
    EXPECT_EQ(readColourTextFractions("#FF8000"), read);
}

TEST(ColourTextWriting, FormatsEachComponentAsTwoOrMoreHexDigits)
{
    const struct {
        Components components;
        std::string expected;
    } cases[] = {
        {{10, 11, 12}, "#0a0b0c"},
        {{0, 0, 0}, "#000000"},
        {{255, 255, 255}, "#ffffff"},
        {{255, 127, 0}, "#ff7f00"},
        {{171, 205, 239}, "#abcdef"},
        // Nothing is clamped.
        {{256, 0, 0}, "#1000000"},
        {{0, 4096, 1}, "#00100001"},
        {{-1, 0, 0}, "#ffffffff0000"},
        {{0, -256, 0}, "#00ffffff0000"},
        {{kLeast, kMost, 0}, "#800000007fffffff00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("expected " + c.expected);
        EXPECT_EQ(writeColourText(c.components.red, c.components.green, c.components.blue), c.expected);
        ColourTextBuffer buffer;
        EXPECT_EQ(writeColourText(c.components.red, c.components.green, c.components.blue, buffer), c.expected);
    }
}

TEST(ColourTextWriting, RedOf256TakesEightCharacters)
{
    const std::string text = writeColourText(256, 0, 0);
    EXPECT_EQ(text.size(), 8u);
    EXPECT_EQ(text.substr(1, 3), "100");
}

TEST(ColourTextWriting, WrittenTextsReadBackForEveryComponentValue)
{
    for (int32_t v = 0; v <= 255; ++v) {
        SCOPED_TRACE("value " + std::to_string(v));
        const std::string text = writeColourText(v, 255 - v, v / 2);
        EXPECT_EQ(text.size(), 7u);
        EXPECT_EQ(readColourText(text), (Components {v, 255 - v, v / 2}));
    }
}

TEST(ComponentConversion, FractionReadingThenDisplayGivesBackEveryPair)
{
    for (int32_t v = 0; v <= 255; ++v) {
        SCOPED_TRACE("pair value " + std::to_string(v));
        const std::string text = writeColourText(v, v, v);
        const std::optional<Fractions> fractions = readColourTextFractions(text);
        ASSERT_TRUE(fractions.has_value());
        // The host hands the single-precision fraction back widened to double.
        EXPECT_EQ(componentFromFraction(static_cast<double>(fractions->red)), v);
    }
}

TEST(ComponentConversion, DoubleFractionThenDisplayGivesBackEveryInteger)
{
    for (int32_t v = 0; v <= 255; ++v) {
        SCOPED_TRACE("value " + std::to_string(v));
        EXPECT_EQ(componentFromFraction(fractionFromComponent(v)), v);
    }
}

TEST(ComponentConversion, FractionsTruncateAfterSinglePrecisionProduct)
{
    const struct {
        double fraction;
        int32_t expected;
    } cases[] = {
        {1.0, 255},
        {0.5, 127},  // 127.5 truncated, not rounded
        {0.0, 0},
        {-0.0, 0},
        {0.999999999, 255},  // narrowing to float gives 1.0 first
        {0.0039215, 0},      // just under 1/255
        {1.0 / 255.0, 1},
        // Just under 1/255 and 2/255: a product taken in double precision
        // would reach 1 and 2, the single-precision one stays below.
        {0.0039215685274509807, 0},
        {0.0078431370549019615, 1},
        {-0.5, -127},        // toward zero
        {7.5, 1912},
        {-3.0, -765},
        {std::nan(""), 0},
        {std::numeric_limits<double>::infinity(), kMost},
        {-std::numeric_limits<double>::infinity(), kLeast},
        {1e300, kMost},
        {-1e300, kLeast},
        {static_cast<double>(std::numeric_limits<float>::max()), kMost},
        {1e7, kMost},        // 2.55e9 is past the int32 range
        {-1e7, kLeast},
        {8421504.0, 2147483520},  // the float product just below 2^31 fits
        {8421505.0, kMost},       // its product rounds to 2^31 in float
        {-8421505.0, kLeast},     // its product rounds to -2^31 in float, which fits
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("fraction " + std::to_string(c.fraction));
        EXPECT_EQ(componentFromFraction(c.fraction), c.expected);
    }
}

TEST(ComponentConversion, DoubleFractionIsValueOver255)
{
    EXPECT_EQ(fractionFromComponent(0), 0.0);
    EXPECT_EQ(fractionFromComponent(255), 1.0);
    EXPECT_EQ(fractionFromComponent(128), 128.0 / 255.0);
    EXPECT_EQ(fractionFromComponent(-255), -1.0);
    EXPECT_EQ(fractionFromComponent(510), 2.0);
}

} // namespace
} // namespace tintaro::naming
