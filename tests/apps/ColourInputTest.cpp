// How `tintaro name` reads a colour: colour texts as the picker's
// colour-text field reads them, and strict R,G,B.

#include "apps/cli/ColourInput.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>

namespace tintaro::cli {
namespace {

struct ColourCase {
    std::string input;
    std::optional<naming::Components> colour;  // nothing: a bad colour
    std::string reason;                        // for a bad colour
};

TEST(ColourInput, ReadsColourTextsAndComponentListsOrSaysWhyNot)
{
    const ColourCase cases[] = {
        {"#ff8000", naming::Components{255, 128, 0}, ""},
        {"#FF8000", naming::Components{255, 128, 0}, ""},
        {"#Ff80aB", naming::Components{255, 128, 171}, ""},
        // The first character is never looked at.
        {"xff8000", naming::Components{255, 128, 0}, ""},
        {"0ff8000", naming::Components{255, 128, 0}, ""},
        {" 0a0b0c", naming::Components{10, 11, 12}, ""},
        // Nor is anything after the three pairs, commas included.
        {"#ff8000 orange", naming::Components{255, 128, 0}, ""},
        {"#ff8000,note", naming::Components{255, 128, 0}, ""},
        {"#00000000", naming::Components{0, 0, 0}, ""},
        {"255,128,0", naming::Components{255, 128, 0}, ""},
        {"0,0,0", naming::Components{0, 0, 0}, ""},
        {" 1 , 2 ,\t3 ", naming::Components{1, 2, 3}, ""},
        {"007,08,9", naming::Components{7, 8, 9}, ""},
        // Digits and commas alone are R,G,B, even where they would also
        // read as a colour text (#000001).
        {"0000001,2,3", naming::Components{1, 2, 3}, ""},

        {"", std::nullopt, "shorter than 7 characters"},
        {"#ff80", std::nullopt, "shorter than 7 characters"},
        {"#gg8000", std::nullopt, "red pair \"gg\" is not two hexadecimal digits"},
        {"#ff8g00", std::nullopt, "green pair \"8g\" is not two hexadecimal digits"},
        {"#ff80 0", std::nullopt, "blue pair \" 0\" is not two hexadecimal digits"},
        {"#zz0000,note", std::nullopt, "red pair \"zz\" is not two hexadecimal digits"},
        {"#+f0000", std::nullopt, "red pair \"+f\" is not two hexadecimal digits"},
        {"256,0,0", std::nullopt, "red 256 is outside 0-255"},
        {"0,0,99999999999999999999", std::nullopt, "blue 99999999999999999999 is outside 0-255"},
        {"-1,0,0", std::nullopt, "red \"-1\" is not a decimal number"},
        {"+1,0,0", std::nullopt, "red \"+1\" is not a decimal number"},
        {"1 2,3,4", std::nullopt, "red \"1 2\" is not a decimal number"},
        {"1,2,x", std::nullopt, "blue \"x\" is not a decimal number"},
        {"1,,3", std::nullopt, "green is missing"},
        {"1,2,", std::nullopt, "blue is missing"},
        {"1,2", std::nullopt, "expected R,G,B: three components, found 2"},
        {"1,2,3,4", std::nullopt, "expected R,G,B: three components, found 4"},
    };
    for (const ColourCase& row : cases) {
        SCOPED_TRACE("input \"" + row.input + "\"");
        const auto read = readColourInput(row.input);
        if (row.colour) {
            ASSERT_TRUE(read.ok()) << read.error();
            EXPECT_EQ(read.value(), *row.colour);
        } else {
            ASSERT_FALSE(read.ok());
            EXPECT_EQ(read.error(), row.reason);
        }
    }
}

TEST(ColourInput, EveryPairValueComesBackAsThePickerShowsIt)
{
    for (int value = 0; value <= 255; ++value) {
        char lower[16];
        char upper[16];
        std::snprintf(lower, sizeof lower, "#%02x%02x%02x", value, 255 - value, value / 2);
        std::snprintf(upper, sizeof upper, "#%02X%02X%02X", value, 255 - value, value / 2);
        for (const char* text : {lower, upper}) {
            SCOPED_TRACE(text);
            const auto read = readColourInput(text);
            ASSERT_TRUE(read.ok());
            EXPECT_EQ(read.value(), (naming::Components{value, 255 - value, value / 2}));
        }
    }
}

} // namespace
} // namespace tintaro::cli
