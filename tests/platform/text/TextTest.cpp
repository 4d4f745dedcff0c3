#include "platform/text/Text.h"
#include "base/Utf8.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace tintaro::platform {
namespace {

constexpr int32_t int32Max = std::numeric_limits<int32_t>::max();
constexpr int32_t int32Min = std::numeric_limits<int32_t>::min();
constexpr float infinity = std::numeric_limits<float>::infinity();

std::string utf8(char32_t codePoint)
{
    std::string out;
    base::appendUtf8(out, codePoint);
    return out;
}

int sign(int value)
{
    return (value > 0) - (value < 0);
}

// intValue ------------------------------------------------------------------

TEST(ReadIntValue, ReadsTheLeadingDecimalIntegerAndSaturates)
{
    const struct {
        const char* text;
        int32_t expected;
    } cases[] = {
        {"", 0},
        {"abc", 0},
        {"42", 42},
        {"  \t\n-17abc", -17},
        {"\r\v\f7", 7},
        {"+5", 5},
        {"-0", 0},
        {"12.9", 12},
        {"0x1F", 0},
        {"- 5", 0},
        {"+-5", 0},
        {"--5", 0},
        {"007", 7},
        {"2147483647", int32Max},
        {"2147483648", int32Max},
        {"-2147483648", int32Min},
        {"-2147483649", int32Min},
        {"99999999999999999999999999999999", int32Max},
        {"-99999999999999999999999999999999", int32Min},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(readIntValue(row.text), row.expected);
    }
}

TEST(ReadIntValue, StopsAtAnEmbeddedNul)
{
    EXPECT_EQ(readIntValue(std::string_view("12\0" "34", 5)), 12);
}

TEST(FormatIntValue, WritesDecimalThatReadsBack)
{
    for (const int32_t value : {0, 1, -1, 255, -255, int32Max, int32Min}) {
        SCOPED_TRACE(value);
        const std::string text = formatIntValue(value);
        EXPECT_EQ(text, std::to_string(value));
        EXPECT_EQ(readIntValue(text), value);
    }
}

// floatValue ----------------------------------------------------------------

TEST(ReadFloatValue, ReadsTheLeadingDecimalNumber)
{
    const struct {
        const char* text;
        float expected;
    } cases[] = {
        // Version texts.
        {"1.10", 1.1f},
        {"1.9", 1.9f},
        {"2.0.1", 2.0f},
        {"2.1b2", 2.1f},
        {"2", 2.0f},
        {"1.00000001", 1.0f},
        // What leads, and what does not.
        {"", 0.0f},
        {"abc", 0.0f},
        {"   \t\n1.5", 1.5f},
        {"+2.5", 2.5f},
        {"-0.5", -0.5f},
        {".5", 0.5f},
        {"5.", 5.0f},
        {"1e3", 1000.0f},
        {"1E-2", 0.01f},
        {"1e", 1.0f},
        {"1e+", 1.0f},
        {"1,5", 1.0f},
        {"0x10", 0.0f},
        {"+-1", 0.0f},
        {"-+1", 0.0f},
        {"--1", 0.0f},
        {"- 1", 0.0f},
        {"-", 0.0f},
        {".", 0.0f},
        {"e5", 0.0f},
        // Rounding to the nearest single-precision value.
        {"0.1", 0.1f},
        {"16777217", 16777216.0f},
        {"3.4028235e38", std::numeric_limits<float>::max()},
        {"1e-45", std::numeric_limits<float>::denorm_min()},
        // Out of range, as strtof gives it.
        {"1e40", infinity},
        {"-1e40", -infinity},
        {"1e999999999999999999999", infinity},
        {"100000000000000000000000000000000000000000000000000", infinity},
        {"1e-50", 0.0f},
        {"0.00000000000000000000000000000000000000000000000001", 0.0f},
        {"1e-999999999999999999999", 0.0f},
        // Infinity, case ignored.
        {"inf", infinity},
        {"INF", infinity},
        {"Infinity", infinity},
        {"-infinity", -infinity},
        {"+inf", infinity},
        {"infinit", infinity},
        {"in", 0.0f},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(std::bit_cast<uint32_t>(readFloatValue(row.text)), std::bit_cast<uint32_t>(row.expected))
            << readFloatValue(row.text) << " instead of " << row.expected;
    }
}

TEST(ReadFloatValue, KeepsTheSignOfZero)
{
    EXPECT_TRUE(std::signbit(readFloatValue("-0")));
    EXPECT_TRUE(std::signbit(readFloatValue("-1e-50")));
    EXPECT_FALSE(std::signbit(readFloatValue("1e-50")));
}

TEST(ReadFloatValue, ReadsNaNWithCaseIgnored)
{
    for (const char* text : {"nan", "NaN", "NAN", "-nan", "  nan(123)", "nanx"}) {
        SCOPED_TRACE(text);
        EXPECT_TRUE(std::isnan(readFloatValue(text)));
    }
    EXPECT_EQ(readFloatValue("na"), 0.0f);
}

// strtof in the C locale is the reference for decimal texts; random texts
// of signs, digits, points and exponents reach the rounding, range and
// leading-part rules together.
TEST(ReadFloatValue, AgreesWithStrtofOnDecimalTexts)
{
    ASSERT_NE(std::setlocale(LC_NUMERIC, "C"), nullptr);
    std::mt19937 random(20240601);
    const std::string alphabet = "0123456789012345678901234567890123456789..eE+- a";
    std::uniform_int_distribution<std::size_t> length(0, 40);
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    for (int i = 0; i < 20000; ++i) {
        std::string text(length(random), ' ');
        for (char& c : text)
            c = alphabet[pick(random)];
        const float expected = std::strtof(text.c_str(), nullptr);
        const float actual = readFloatValue(text);
        if (std::bit_cast<uint32_t>(actual) != std::bit_cast<uint32_t>(expected)) {
            ADD_FAILURE() << "\"" << text << "\": " << actual << " instead of " << expected;
            return;
        }
    }
}

// UTF-16 lengths and substrings ---------------------------------------------

TEST(Utf16Length, CountsUtf16CodeUnits)
{
    const struct {
        std::string text;
        uint64_t expected;
    } cases[] = {
        {"", 0},
        {"abc", 3},
        {"caf\xC3\xA9", 4},             // e with acute: one unit
        {"\xE2\x82\xAC", 1},            // euro sign
        {"\xF0\x9F\x98\x80", 2},        // emoji: a surrogate pair
        {"a\xF0\x9F\x98\x80" "b", 4},
        {"\xFF", 1},                    // invalid bytes count one unit each
        {"\xE2\x82", 2},                // truncated sequence
        {"\xC0\xAF", 2},                // overlong
        {"\xED\xA0\x80", 3},            // an encoded surrogate
        {"\xF4\x90\x80\x80", 4},        // past U+10FFFF
        {std::string("a\0b", 3), 3},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(testing::PrintToString(row.text));
        EXPECT_EQ(utf16Length(row.text), row.expected);
    }
}

TEST(SubstringWithRange, CutsByUtf16UnitsAndClampsToTheEnd)
{
    const std::string emoji = "\xF0\x9F\x98\x80";
    const struct {
        std::string text;
        TextRange range;
        std::string expected;
    } cases[] = {
        {"dark bl", {5, 2}, "bl"},
        {"dark bl", {0, 4}, "dark"},
        {"dark bl", {0, 7}, "dark bl"},
        {"dark bl", {5, 100}, "bl"},
        {"dark bl", {5, UINT64_MAX}, "bl"},
        {"dark bl", {7, 0}, ""},
        {"dark bl", {7, 3}, ""},
        {"dark bl", {10, 2}, ""},
        {"dark bl", {UINT64_MAX, UINT64_MAX}, ""},
        {"", {0, 5}, ""},
        {"caf\xC3\xA9 au", {3, 1}, "\xC3\xA9"},
        {"caf\xC3\xA9 au", {4, 3}, " au"},
        // Around a surrogate pair (units 1 and 2 of "a😀b").
        {"a" + emoji + "b", {1, 2}, emoji},
        {"a" + emoji + "b", {0, 3}, "a" + emoji},
        {"a" + emoji + "b", {3, 1}, "b"},
        // An edge inside the pair rounds outward, keeping the character whole.
        {"a" + emoji + "b", {1, 1}, emoji},
        {"a" + emoji + "b", {2, 1}, emoji},
        {"a" + emoji + "b", {2, 2}, emoji + "b"},
        {"a" + emoji + "b", {0, 2}, "a" + emoji},
        {"a" + emoji + "b", {2, 0}, ""},
        // Invalid bytes are units of their own.
        {"a\xFF" "b", {1, 1}, "\xFF"},
        {"\xE2\x82" "x", {1, 2}, "\x82x"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(testing::PrintToString(row.text) + " at " + std::to_string(row.range.location) + " length "
            + std::to_string(row.range.length));
        EXPECT_EQ(substringWithRange(row.text, row.range), row.expected);
    }
}

// Case folding --------------------------------------------------------------

TEST(FoldCase, FoldsLettersOfEveryScript)
{
    const struct {
        std::string text;
        std::string expected;
    } cases[] = {
        {"ABC xyz 09 [@]", "abc xyz 09 [@]"},
        {"Stra\xC3\x9F" "e", "strasse"},                                 // sharp s grows to ss
        {"\xE1\xBA\x9E", "ss"},                                          // capital sharp s
        {"\xC3\x80\xC3\x89\xC3\x8E\xC3\x95\xC3\x9C", "\xC3\xA0\xC3\xA9\xC3\xAE\xC3\xB5\xC3\xBC"}, // ÀÉÎÕÜ
        {"\xC3\x97\xC3\xB7", "\xC3\x97\xC3\xB7"},                        // × and ÷ are no letters
        {"\xC5\xB8", "\xC3\xBF"},                                        // Ÿ -> ÿ
        {"\xC4\x80\xC4\x82\xC4\x84", "\xC4\x81\xC4\x83\xC4\x85"},        // ĀĂĄ
        {"\xC4\xB0", "i\xCC\x87"},                                       // İ -> i + dot above
        {"\xC4\xB1", "\xC4\xB1"},                                        // dotless ı stays
        {"\xC2\xB5\xC5\xBF", "\xCE\xBC" "s"},                             // micro, long s
        {"\xE2\x84\xAA", "k"},                                           // kelvin sign
        {"\xCE\x91\xCE\x92\xCE\x93", "\xCE\xB1\xCE\xB2\xCE\xB3"},        // ΑΒΓ
        {"\xCE\xA3 \xCF\x82", "\xCF\x83 \xCF\x83"},                      // Σ and final ς -> σ
        {"\xCE\x86\xCE\x88", "\xCE\xAC\xCE\xAD"},                        // Ά Έ
        {"\xD0\x90\xD0\x91\xD0\x92 \xD0\x81", "\xD0\xB0\xD0\xB1\xD0\xB2 \xD1\x91"}, // АБВ Ё
        {"\xD1\xA2", "\xD1\xA3"},                                        // Ѣ
        {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
        // Beyond Latin, Greek and Cyrillic.
        {"\xC7\x84\xC6\x81", "\xC7\x86\xC9\x93"},                        // Latin Extended-B: DŽ, hooked B
        {"\xD4\xB1\xD4\xB2 \xD6\x87", "\xD5\xA1\xD5\xA2 \xD5\xA5\xD6\x82"},   // Armenian; the ech-yiwn ligature grows to two
        {"\xEF\xBC\xA1\xEF\xBC\xA2\xEF\xBC\xA3", "\xEF\xBD\x81\xEF\xBD\x82\xEF\xBD\x83"}, // full-width ABC
        {"\xE1\xB2\x90", "\xE1\x83\x90"},                                // Georgian Mtavruli
        {"\xEA\xAD\xB0", "\xE1\x8E\xA0"},                                // a small Cherokee letter folds to its capital
        {"\xF0\x90\x90\x80", "\xF0\x90\x90\xA8"},                        // Deseret, beyond the BMP
        {"\xE1\xBE\x88", "\xE1\xBC\x80\xCE\xB9"},                        // alpha with psili and prosgegrammeni
        // Invalid bytes pass through, the letters around them still fold.
        {"\xFF" "A\xC3", "\xFF" "a\xC3"},
        {"\xC3" "A", "\xC3" "a"},
        {"\xED\xA0\x80Z", "\xED\xA0\x80z"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(testing::PrintToString(row.text));
        EXPECT_EQ(foldCase(row.text), row.expected);
    }
}

// Every code point against Unicode's own folding.
TEST(FoldCase, MatchesUnicodeCaseFoldingOfEveryCodePoint)
{
    std::ifstream file(TINTARO_SOURCE_DIR "/tests/platform/text/data/case-folding.txt");
    ASSERT_TRUE(file) << "case-folding.txt is missing";
    std::vector<std::pair<char32_t, char32_t>> blocks;
    std::map<char32_t, std::string> folds;
    for (std::string line; std::getline(file, line);) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        if (line.starts_with("blocks ")) {
            std::string word;
            unsigned first = 0;
            unsigned last = 0;
            fields >> word >> std::hex >> first >> last;
            blocks.emplace_back(first, last);
            continue;
        }
        unsigned codePoint = 0;
        char separator = 0;
        fields >> std::hex >> codePoint >> separator;
        std::string folded;
        for (unsigned unit = 0; fields >> std::hex >> unit;)
            folded += utf8(unit);
        folds[codePoint] = folded;
    }
    ASSERT_FALSE(blocks.empty());
    ASSERT_GT(folds.size(), 300u);

    int mismatches = 0;
    for (const auto& [first, last] : blocks) {
        for (char32_t codePoint = first; codePoint <= last; ++codePoint) {
            const auto found = folds.find(codePoint);
            const std::string expected = found != folds.end() ? found->second : utf8(codePoint);
            if (foldCase(utf8(codePoint)) != expected && ++mismatches <= 10)
                ADD_FAILURE() << "U+" << std::hex << static_cast<unsigned>(codePoint) << " folds wrongly";
        }
    }
    EXPECT_EQ(mismatches, 0);
}

TEST(HasPrefixIgnoringCase, MatchesAtTheStartWithCaseIgnored)
{
    const struct {
        std::string text;
        std::string prefix;
        bool expected;
    } cases[] = {
        {"BlueViolet", "bl", true},
        {"black", "BL", true},
        {"Brown", "bl", false},
        {"AliceBlue", "blue", false},
        {"Blue", "blue", true},
        {"Blue", "bluee", false},
        {"Blue", "Blue ", false},
        {"", "", true},
        {"Blue", "", true},
        {"", "b", false},
        {"Stra\xC3\x9F" "e", "STRASS", true},
        {"STRASSE", "stra\xC3\x9F", true},
        {"\xC3\x9F", "s", true},  // ß folds to ss, so it begins with s
        {"\xC3\x9F", "st", false},
        {"\xCE\xA9mega", "\xCF\x89", true},   // Ω and ω
        {"\xD0\x81lka", "\xD1\x91", true},    // Ё and ё
        {"\xC3\x89t\xC3\xA9", "\xC3\xA9T", true},
        {"Blue", "Bl\xFF", false},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(testing::PrintToString(row.text) + " / " + testing::PrintToString(row.prefix));
        EXPECT_EQ(hasPrefixIgnoringCase(row.text, row.prefix), row.expected);
    }
}

// hasPrefixIgnoringCase folds only as much of the text as it needs; that
// must never change the answer the plain definition gives.
TEST(HasPrefixIgnoringCase, AgreesWithFoldingBothTextsWhole)
{
    const std::vector<std::string> texts = {"", "s", "S", "ss", "SS", "\xC3\x9F", "\xC3\x9F" "x", "s\xC3\x9F",
        "\xC4\xB0", "i", "i\xCC\x87", "I", "\xCE\xA3", "\xCF\x82", "\xCF\x83", "\xFF", "\xC3", "\xC3\xA9",
        "\xC3\x89", "ab", "AB", "\xCE\x90", "\xCE\xB9\xCC\x88"};
    for (const std::string& text : texts) {
        for (const std::string& prefix : texts) {
            SCOPED_TRACE(testing::PrintToString(text) + " / " + testing::PrintToString(prefix));
            EXPECT_EQ(hasPrefixIgnoringCase(text, prefix), foldCase(text).starts_with(foldCase(prefix)));
        }
    }
}

// Comparison ----------------------------------------------------------------

TEST(CompareTexts, OrdersByUtf16CodeUnits)
{
    const std::string emoji = "\xF0\x9F\x98\x80";       // U+1F600
    const struct {
        std::string a;
        std::string b;
        int expected;
    } cases[] = {
        {"a", "b", -1},
        {"b", "a", 1},
        {"a", "a", 0},
        {"", "", 0},
        {"", "a", -1},
        {"Blue", "BlueViolet", -1},
        {"Blue", "black", -1},     // capitals before small letters
        {" x", "0", -1},           // blanks before digits
        {"9", "A", -1},            // digits before capitals
        {"\xC3\xA9", "z", 1},      // é after z
        {"a\xC3\xA9", "a\xC3\xA8", 1},
        // Supplementary characters sort as surrogates, before U+E000-U+FFFF
        // though after the rest of the basic plane.
        {emoji, "\xEF\xBF\xBF", -1},  // U+FFFF
        {emoji, "\xEE\x80\x80", -1},  // U+E000
        {emoji, "\xED\x9F\xBF", 1},   // U+D7FF
        {emoji, "\xF0\x9F\x98\x81", -1},
        {"\xF0\x90\x80\x80", "\xF4\x8F\xBF\xBF", -1},
        // Invalid bytes: by their value among themselves.
        {"\xFE", "\xFF", -1},
        {"a\xFF", "a\xFF", 0},
        {"a\xFF", "a", 1},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(testing::PrintToString(row.a) + " vs " + testing::PrintToString(row.b));
        EXPECT_EQ(sign(compareTexts(row.a, row.b)), row.expected);
        EXPECT_EQ(sign(compareTexts(row.b, row.a)), -row.expected);
    }
}

TEST(CompareTexts, SortsCompletionsCaseSensitively)
{
    std::vector<std::string> names = {"black", "BlueViolet", "Blue", "blue", "Blue 2", "Bl"};
    std::sort(names.begin(), names.end(),
        [](const std::string& a, const std::string& b) { return compareTexts(a, b) < 0; });
    EXPECT_EQ(names, (std::vector<std::string>{"Bl", "Blue", "Blue 2", "BlueViolet", "black", "blue"}));
}

// std::sort needs a strict weak order even for texts that are not UTF-8:
// a broken one can read out of bounds. Every triple of awkward texts must
// be ordered consistently, and only identical texts compare equal.
TEST(CompareTexts, IsATotalOrderOverAnyBytes)
{
    const std::vector<std::string> texts = {"", "a", "\x7F", "\xC3\xA9", "\xC3", "\xC3\xC3", "\xED\x9F\xBF",
        "\xED\xA0\x80", "\xEE\x80\x80", "\xEF\xBF\xBF", "\xF0\x90\x80\x80", "\xF0\x90\x80", "\xF0\x9F\x98\x80",
        "\xF4\x8F\xBF\xBF", "\x80", "\xBF", "\xDC", "\xFF", "\xF0\x90\x80\x80\x80", "a\xF0\x90"};
    for (const std::string& a : texts) {
        for (const std::string& b : texts) {
            SCOPED_TRACE(testing::PrintToString(a) + " vs " + testing::PrintToString(b));
            const int ab = sign(compareTexts(a, b));
            EXPECT_EQ(ab, -sign(compareTexts(b, a)));
            EXPECT_EQ(ab == 0, a == b);
            for (const std::string& c : texts) {
                if (ab < 0 && compareTexts(b, c) < 0) {
                    EXPECT_LT(compareTexts(a, c), 0) << "then " << testing::PrintToString(c);
                }
            }
        }
    }
}

} // namespace
} // namespace tintaro::platform
