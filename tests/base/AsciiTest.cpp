#include "base/Ascii.h"

#include <gtest/gtest.h>

#include <string>

namespace tintaro::base {
namespace {

// The three kinds of blank differ exactly where the syntaxes that use them
// differ: a line break ends a colour list's field, a form feed is no XML space.
TEST(Ascii, BlankWhiteSpaceAndSpaceAreNestedSets)
{
    const struct {
        char32_t c;
        bool blank, white, space;
    } cases[] = {
        {U' ', true, true, true},
        {U'\t', true, true, true},
        {U'\n', false, true, true},
        {U'\r', false, true, true},
        {U'\v', false, false, true},
        {U'\f', false, false, true},
        {U'\0', false, false, false},
        {U'x', false, false, false},
        {0xA0, false, false, false},   // no-break space is not ASCII
        {0x3000, false, false, false}, // nor is the ideographic space
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(static_cast<uint32_t>(row.c));
        EXPECT_EQ(isBlank(row.c), row.blank);
        EXPECT_EQ(isWhiteSpace(row.c), row.white);
        EXPECT_EQ(isAsciiSpace(row.c), row.space);
    }
}

TEST(Ascii, BytesPastAsciiBelongToNoClass)
{
    // A signed char of a UTF-8 sequence must never read as a letter or digit.
    for (int byte = 0x80; byte <= 0xFF; ++byte) {
        const char c = static_cast<char>(byte);
        EXPECT_FALSE(isAsciiDigit(c) || isAsciiLetter(c) || isAsciiHexDigit(c) || isAsciiSpace(c)) << byte;
        EXPECT_EQ(toAsciiLower(c), c) << byte;
    }
}

TEST(Ascii, HexDigitsOfEitherCase)
{
    EXPECT_EQ(hexDigitValue('0'), 0);
    EXPECT_EQ(hexDigitValue('9'), 9);
    EXPECT_EQ(hexDigitValue('a'), 10);
    EXPECT_EQ(hexDigitValue('F'), 15);
    for (const char c : {'g', 'G', '/', ':', '@', '`', ' '})
        EXPECT_EQ(hexDigitValue(c), -1) << c;
}

TEST(Ascii, CaseIgnoredForAsciiLettersOnly)
{
    EXPECT_TRUE(equalsIgnoringAsciiCase("HyperLink", "HYPERLINK"));
    EXPECT_FALSE(equalsIgnoringAsciiCase("HYPERLINK", "HYPERLIN"));
    EXPECT_FALSE(equalsIgnoringAsciiCase("\xC3\x89", "\xC3\xA9")) << "É and é are not ASCII";
    EXPECT_FALSE(equalsIgnoringAsciiCase("@[", "`{")) << "32 apart, but no letters";
    EXPECT_TRUE(startsWithIgnoringAsciiCase("HTTPS://example.org/", "https://"));
    EXPECT_FALSE(startsWithIgnoringAsciiCase("http", "https://"));
}

TEST(Ascii, TrimmedTakesOffWhatThePredicateAcceptsAtBothEnds)
{
    EXPECT_EQ(trimmed(" \t a b \t ", isBlank), "a b");
    EXPECT_EQ(trimmed("\n a \r\n", isBlank), "\n a \r\n");
    EXPECT_EQ(trimmed("\n a \r\n", isWhiteSpace), "a");
    EXPECT_EQ(trimmed(" \t ", isBlank), "");
    EXPECT_EQ(trimmed("", isWhiteSpace), "");
}

} // namespace
} // namespace tintaro::base
