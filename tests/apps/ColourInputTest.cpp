// How `tintaro name` reads a colour: its own forms, each read whole, and a
// reason for everything else.

#include "apps/common/ColourInput.h"
#include "base/TextEscape.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <optional>
#include <string>

namespace tintaro::apps {
namespace {

// These tests drive ColourReader with tables of texts and compare what it reads, or the reason it
// refuses with. A row goes from a case array through expectRead, which calls the reader and then
// checks either the colour and alpha or the error text. The first tests use a reader without a
// colour table; the later ones pass a small table, with and without ignoring case, to show when a
// name goes before a hexadecimal reading. A last loop reads generated texts back and checks them
// directly.
struct ColourCase {
    std::string input;
    std::optional<naming::Components> colour;  // nothing: a refused text
    // Empty means the text gave no alpha, which is not the same as opaque: "#ff8000" expects
    // nothing here, while "FF8000FF" expects 1.0.
    std::optional<double> alpha;
    std::string reason;  // for a refused text
};

// The colours are chosen so that a result tells which entry or rule gave it. "bed" as a name is
// 16, 32, 48 but as digits 187, 238, 221, and "Dark Orange" differs from "DarkOrange" by one in
// blue. Changing a value here can make two outcomes look the same.
naming::ColourTable smallTable()
{
    // "bed" is also three hexadecimal digits; Twin shares Navy's colour.
    return naming::ColourTable::fromEntries({{"DarkOrange", "#ff8c00"}, {"Navy", "#000080"}, {"bed", "#102030"},
        {"Dark Orange", "#ff8c01"}, {"Twin", "#000080"}, {"-minus", "#010203"}});
}

// Being a void function, it can use ASSERT macros: a fatal failure returns from here only, so the
// caller's loop still goes on to the next row.
void expectRead(const ColourReader& reader, const ColourCase& row)
{
    // The input is escaped because some rows hold tabs, control bytes or UTF-8 that would garble a
    // failure message.
    SCOPED_TRACE("input " + base::quotedEscapedText(row.input));
    const auto read = reader.read(row.input);
    if (row.colour) {
        // This must come before the lines below, which reach into the result and need it to hold a
        // value.
        ASSERT_TRUE(read.ok()) << read.error();
        EXPECT_EQ(read->colour, *row.colour);
        // The doubles are compared exactly, so the rows hold the alpha as rounded to three
        // decimals: the pair 80 is 128/255 = 0.50196, expected as 0.502, and 0.0004 is expected as
        // 0.
        EXPECT_EQ(read->alpha, row.alpha);
        // -0 would be written as such.
        if (read->alpha) {
            // The comparison above cannot catch this, since -0.0 == 0.0 holds; only the sign bit
            // tells the two apart.
            EXPECT_FALSE(std::signbit(*read->alpha));
        }
    } else {
        // A text read by mistake stops here, before error() is asked of a result that has none.
        ASSERT_FALSE(read.ok());
        EXPECT_EQ(read.error(), row.reason);
    }
}

TEST(ColourInput, ReadsEveryForm)
{
    // A short form doubles each digit, so "#f80" is ff, 88, 00, or 255, 136, 0, and the fourth
    // digit of "#f808" is 88, or 136/255 = 0.533. Percentages scale to 255 and round to the
    // nearest whole: 50% is 127.5 and gives 128, 12.5% is 31.875 and gives 32. Leading zeros stay
    // decimal, so "08" is 8.
    const ColourCase cases[] = {
        {"#ff8000", naming::Components{255, 128, 0}, std::nullopt, ""},
        {"ff8000", naming::Components{255, 128, 0}, std::nullopt, ""},
        {"#FF8000", naming::Components{255, 128, 0}, std::nullopt, ""},
        {" \t#Ff80aB  ", naming::Components{255, 128, 171}, std::nullopt, ""},
        {"#f80", naming::Components{255, 136, 0}, std::nullopt, ""},
        {"F80", naming::Components{255, 136, 0}, std::nullopt, ""},
        {"#ff800080", naming::Components{255, 128, 0}, 0.502, ""},
        {"FF8000FF", naming::Components{255, 128, 0}, 1.0, ""},
        {"#f808", naming::Components{255, 136, 0}, 0.533, ""},
        {"f800", naming::Components{255, 136, 0}, 0.0, ""},
        {"255,128,0", naming::Components{255, 128, 0}, std::nullopt, ""},
        {" 1 , 2 ,\t3 ", naming::Components{1, 2, 3}, std::nullopt, ""},
        {"1 2\t 3", naming::Components{1, 2, 3}, std::nullopt, ""},
        {"007,08,9", naming::Components{7, 8, 9}, std::nullopt, ""},
        {"rgb(255, 128, 0)", naming::Components{255, 128, 0}, std::nullopt, ""},
        {"RGB(255 128 0)", naming::Components{255, 128, 0}, std::nullopt, ""},
        {"rgb(100%, 50%, 0%)", naming::Components{255, 128, 0}, std::nullopt, ""},
        {"rgb(12.5% 0% 100%)", naming::Components{32, 0, 255}, std::nullopt, ""},
        {"rgba(255, 0, 0, 0.5)", naming::Components{255, 0, 0}, 0.5, ""},
        {"rgba(255 0 0 / 25%)", naming::Components{255, 0, 0}, 0.25, ""},
        {"rgb(0,0,0,1)", naming::Components{0, 0, 0}, 1.0, ""},
        {"Rgba( 1 ,2, 3 ,.75 )", naming::Components{1, 2, 3}, 0.75, ""},
        // Numbers as CSS writes them: a sign, an exponent. Every zero is 0,
        // and a positive value too small for a double underflows to it.
        {"rgba(255,128,0,-0)", naming::Components{255, 128, 0}, 0.0, ""},
        // ... also where CSS reads what the command line's own reading does not.
        {"rgba(250.55,127,0,-0)", naming::Components{251, 127, 0}, 0.0, ""},
        {"hsl(0 0% 0% / -0)", naming::Components{0, 0, 0}, 0.0, ""},
        {"rgba(0,0,0,+0.0)", naming::Components{0, 0, 0}, 0.0, ""},
        {"rgba(0,0,0,0e999999999999)", naming::Components{0, 0, 0}, 0.0, ""},
        {"rgba(0,0,0,1e-400)", naming::Components{0, 0, 0}, 0.0, ""},
        {"rgba(0 0 0 / 1e-310)", naming::Components{0, 0, 0}, 0.0, ""},
        {"rgba(0,0,0,5e-1)", naming::Components{0, 0, 0}, 0.5, ""},
        {"rgba(0,0,0,+.25)", naming::Components{0, 0, 0}, 0.25, ""},
        {"rgba(0,0,0,1E+0)", naming::Components{0, 0, 0}, 1.0, ""},
        {"rgba(0,0,0,0.0004)", naming::Components{0, 0, 0}, 0.0, ""},
        {"rgb(-0%, 1e2%, 5E1%)", naming::Components{0, 255, 128}, std::nullopt, ""},
    };
    // Without a table no name can match, so "f800" and the like are judged by their form alone.
    const ColourReader reader;
    for (const ColourCase& row : cases)
        expectRead(reader, row);
}

TEST(ColourInput, RefusesEverythingElseAndSaysWhy)
{
    // The reasons are compared whole, so any change of wording has to be made here too. Positions
    // count characters from 1 with the # included: in "#ff80g0" the g is the sixth, and so is the
    // two-byte "\xc3\xa9" in the row after it. Quoted text keeps its leading space, as in " is
    // nice".
    const ColourCase cases[] = {
        {"", std::nullopt, std::nullopt, "the text is empty"},
        {"  ", std::nullopt, std::nullopt, "the text is blank"},
        {"#", std::nullopt, std::nullopt, "no hexadecimal digits"},
        {"ff80000", std::nullopt, std::nullopt, "7 hexadecimal digits (a hexadecimal colour has 3, 4, 6 or 8)"},
        {"#ff80", std::nullopt, std::nullopt, ""},  // #rgba: read
        {"#ff", std::nullopt, std::nullopt, "2 hexadecimal digits (a hexadecimal colour has 3, 4, 6 or 8)"},
        {"#ff8000 is nice", std::nullopt, std::nullopt, "the colour is followed by \" is nice\""},
        {"ff8000 is nice", std::nullopt, std::nullopt, "the colour is followed by \" is nice\""},
        {"#ff8000,note", std::nullopt, std::nullopt, "the colour is followed by \",note\""},
        {"#ff80g0", std::nullopt, std::nullopt, "character 6 \"g\" is not a hexadecimal digit"},
        {"#ff80\xc3\xa9" "0", std::nullopt, std::nullopt, "character 6 \"\xc3\xa9\" is not a hexadecimal digit"},
        {"xff8000", std::nullopt, std::nullopt, "not a colour form"},
        {"-1,0,0", std::nullopt, std::nullopt, "red \"-1\" is out of range (0-255)"},
        {"0,256,0", std::nullopt, std::nullopt, "green \"256\" is out of range (0-255)"},
        {"0,0,99999999999999999999", std::nullopt, std::nullopt, "blue \"99999999999999999999\" is out of range (0-255)"},
        {"1,2,x", std::nullopt, std::nullopt, "blue \"x\" is not an integer"},
        {"1.5,2,3", std::nullopt, std::nullopt, "red \"1.5\" is not an integer"},
        {"1,,3", std::nullopt, std::nullopt, "green is missing"},
        {"1,2", std::nullopt, std::nullopt, "expected three numbers (red, green, blue), found 2"},
        {"1 2 3 4", std::nullopt, std::nullopt, "expected three numbers (red, green, blue), found 4"},
        {"rgb(1,2)", std::nullopt, std::nullopt,
            "rgb() takes three components (red, green, blue) and an optional alpha, found 2"},
        {"rgb(1,2,3", std::nullopt, std::nullopt, "rgb( has no closing )"},
        {"rgb(1,2,3) x", std::nullopt, std::nullopt, "the colour is followed by \" x\""},
        {"rgb(101%,0,0)", std::nullopt, std::nullopt, "red \"101%\" is out of range (0%-100%)"},
        {"rgb(0,-5,0)", std::nullopt, std::nullopt, "green \"-5\" is out of range (0-255)"},
        {"rgba(0,0,0,1.5)", std::nullopt, std::nullopt, "alpha \"1.5\" is out of range (0-1 or 0%-100%)"},
        {"rgba(0 0 0 / x)", std::nullopt, std::nullopt, "alpha \"x\" is not a number"},
        // Below 0, however little, and past every double.
        {"rgba(0,0,0,-0.5)", std::nullopt, std::nullopt, "alpha \"-0.5\" is out of range (0-1 or 0%-100%)"},
        {"rgba(0,0,0,-0.0004)", std::nullopt, std::nullopt, "alpha \"-0.0004\" is out of range (0-1 or 0%-100%)"},
        {"rgba(0,0,0,-1e-400)", std::nullopt, std::nullopt, "alpha \"-1e-400\" is out of range (0-1 or 0%-100%)"},
        {"rgba(0,0,0,1e400)", std::nullopt, std::nullopt, "alpha \"1e400\" is out of range (0-1 or 0%-100%)"},
        {"rgba(0,0,0,-1e400)", std::nullopt, std::nullopt, "alpha \"-1e400\" is out of range (0-1 or 0%-100%)"},
        {"rgb(-1%,0,0)", std::nullopt, std::nullopt, "red \"-1%\" is out of range (0%-100%)"},
        {"rgba(0,0,0,1e)", std::nullopt, std::nullopt, "alpha \"1e\" is not a number"},
        {"rgba(0,0,0,--1)", std::nullopt, std::nullopt, "alpha \"--1\" is not a number"},
        {"rgba(0,0,0,.)", std::nullopt, std::nullopt, "alpha \".\" is not a number"},
        {"rgba(0,0,0,1.2.3)", std::nullopt, std::nullopt, "alpha \"1.2.3\" is not a number"},
        {"rgba(0,0,0,inf)", std::nullopt, std::nullopt, "alpha \"inf\" is not a number"},
        {"rgba(0,0,0,0x1)", std::nullopt, std::nullopt, "alpha \"0x1\" is not a number"},
        {"rgb(0,0,0/1)", std::nullopt, std::nullopt, "rgb() takes commas or a /, not both"},
        // What is quoted is escaped.
        {"rgb(\x1b[31m,0,0)", std::nullopt, std::nullopt, "red \"\\x1b[31m\" is not an integer"},
    };
    const ColourReader reader;
    // Each row is copied, not referenced, because the array is const and one row is filled in
    // below.
    for (ColourCase row : cases) {
        // Four digits are a valid length, so this one row among the refusals is turned into a
        // successful read.
        if (row.input == "#ff80") {
            // The digits double to ff, ff, 88 and 00: three components of 255, 255, 136 and an
            // alpha of 0.
            row.colour = naming::Components{255, 255, 136};
            row.alpha = 0.0;
        }
        expectRead(reader, row);
    }
}

TEST(ColourInput, TakesNamesOfTheTableAsThePickersNameEntryDoes)
{
    // Declared before the readers that take its address, so it is destroyed after them.
    const naming::ColourTable table = smallTable();
    const ColourReader exact(&table);
    // The second argument makes names match whatever their case; the reader above leaves it out
    // and so compares names exactly.
    const ColourReader anyCase(&table, true);
    // The rows show the order of precedence: a name of the table, then a colour form, then a CSS
    // named colour. "BED" is no exact name and so reads as the digits bb, ee, dd. "dark orange" is
    // neither a form nor a CSS name, and its refusal offers the table's spelling because only the
    // case differs, while "Nonesuch" gets no such hint.
    const ColourCase exactCases[] = {
        {"DarkOrange", naming::Components{255, 140, 0}, std::nullopt, ""},
        {"  Navy ", naming::Components{0, 0, 128}, std::nullopt, ""},
        {"Dark Orange", naming::Components{255, 140, 1}, std::nullopt, ""},
        // A name wins over the hexadecimal digits it also reads as.
        {"bed", naming::Components{16, 32, 48}, std::nullopt, ""},
        {"BED", naming::Components{187, 238, 221}, std::nullopt, ""},
        {"-minus", naming::Components{1, 2, 3}, std::nullopt, ""},
        {"dark orange", std::nullopt, std::nullopt,
            "not a colour form nor a name of the table (names keep their case: \"Dark Orange\", or --ignore-case)"},
        {"Nonesuch", std::nullopt, std::nullopt, "not a colour form nor a name of the table"},
        // Not the table's spelling, but a CSS named colour.
        {"darkorange", naming::Components{255, 140, 0}, std::nullopt, ""},
        {"Orange", naming::Components{255, 165, 0}, std::nullopt, ""},
        {"NAVY", naming::Components{0, 0, 128}, std::nullopt, ""},
    };
    for (const ColourCase& row : exactCases)
        expectRead(exact, row);

    // "BED" now finds the entry "bed" and gives 16, 32, 48, where the exact reader gave 187, 238,
    // 221. "#BED" still reads as digits, because the # is part of the text compared and no name
    // here has one.
    const ColourCase anyCaseCases[] = {
        {"darkorange", naming::Components{255, 140, 0}, std::nullopt, ""},
        {"NAVY", naming::Components{0, 0, 128}, std::nullopt, ""},
        {"BED", naming::Components{16, 32, 48}, std::nullopt, ""},
        {"#BED", naming::Components{187, 238, 221}, std::nullopt, ""},
    };
    for (const ColourCase& row : anyCaseCases)
        expectRead(anyCase, row);
}

TEST(ColourInput, NamesBeginningWithAHashWinOverTheColourTextTheyLookLike)
{
    // Colour texts beginning with # skip the name look-up only while no name
    // of the table begins with # (exactly, or once case folded).
    const naming::ColourTable table = naming::ColourTable::fromEntries(
        {{"Navy", "#000080"}, {"#ABC", "#010203"}, {"#ff8000", "#040506"}, {"#Ä1", "#070809"}});
    const ColourReader exact(&table);
    // "#ABC" is a name and gives 1, 2, 3, but "#abc" differs in case and falls back to its digits,
    // aa, bb, cc. "#ä1" matches no name exactly and is then refused as hexadecimal, its ä counted
    // as one character.
    const ColourCase exactCases[] = {
        {"#ABC", naming::Components{1, 2, 3}, std::nullopt, ""},
        {" #ABC\t", naming::Components{1, 2, 3}, std::nullopt, ""},
        {"#abc", naming::Components{170, 187, 204}, std::nullopt, ""},
        {"#ff8000", naming::Components{4, 5, 6}, std::nullopt, ""},
        {"#FF8000", naming::Components{255, 128, 0}, std::nullopt, ""},
        {"#ff8001", naming::Components{255, 128, 1}, std::nullopt, ""},
        {"#Ä1", naming::Components{7, 8, 9}, std::nullopt, ""},
        {"#ä1", std::nullopt, std::nullopt, "character 2 \"ä\" is not a hexadecimal digit"},
    };
    for (const ColourCase& row : exactCases)
        expectRead(exact, row);

    const ColourReader anyCase(&table, true);
    // The same texts now match their names in any case, and "#ä1" finds "#Ä1", so folding has to
    // reach beyond ASCII. "#abd" is near a name but equals none, so its digits are read.
    const ColourCase anyCaseCases[] = {
        {"#abc", naming::Components{1, 2, 3}, std::nullopt, ""},
        {"#FF8000", naming::Components{4, 5, 6}, std::nullopt, ""},
        {"#ä1", naming::Components{7, 8, 9}, std::nullopt, ""},
        {"#abd", naming::Components{170, 187, 221}, std::nullopt, ""},
    };
    for (const ColourCase& row : anyCaseCases)
        expectRead(anyCase, row);

    // Only the folded form begins with #: none does here, so colour texts
    // read as such, whatever the case.
    const naming::ColourTable plain = naming::ColourTable::fromEntries({{"Navy", "#000080"}, {"ABC", "#010203"}});
    const ColourReader plainAnyCase(&plain, true);
    // The # is not dropped to look for a name: "ABC" is in the table, yet the digits win.
    expectRead(plainAnyCase, {"#abc", naming::Components{170, 187, 204}, std::nullopt, ""});
    // Without the # the same letters are a name once folded, and the name goes before the digits.
    expectRead(plainAnyCase, {"abc", naming::Components{1, 2, 3}, std::nullopt, ""});
    // The refusal speaks of digits and not of names, although "Navy" is in the table: a leading #
    // settles that the text is a hexadecimal colour.
    expectRead(plainAnyCase, {"#navy", std::nullopt, std::nullopt, "character 2 \"n\" is not a hexadecimal digit"});
}

TEST(ColourInput, EveryPairValueReadsBackInBothCases)
{
    const ColourReader reader;
    // Red runs up while green runs down, so both take every value from 0 to 255, and blue takes 0
    // to 127 twice each. For 200 the text is "#c83764", or 200, 55, 100.
    for (int value = 0; value <= 255; ++value) {
        // The longest text is a # and six digits, eight bytes with the closing null, so neither
        // call below can cut it short.
        char lower[16];
        char upper[16];
        std::snprintf(lower, sizeof lower, "#%02x%02x%02x", value, 255 - value, value / 2);
        // The upper-case text also leaves out the #, so the loop covers both spellings of the
        // form.
        std::snprintf(upper, sizeof upper, "%02X%02X%02X", value, 255 - value, value / 2);
        for (const char* text : {lower, upper}) {
            SCOPED_TRACE(text);
            const auto read = reader.read(text);
            // In the test body itself a fatal failure ends the whole test, so the first bad value
            // stops the loop.
            ASSERT_TRUE(read.ok());
            // The parentheses are needed: the preprocessor would take the commas inside the braces
            // as separators of macro arguments.
            EXPECT_EQ(read->colour, (naming::Components{value, 255 - value, value / 2}));
        }
    }
}

} // namespace
} // namespace tintaro::apps
