/*
 * Checks toUtf16 and toUtf8 against tables of exact input and output. Both replace what they
 * cannot convert with U+FFFD and carry on, so ill-formed input does not survive a round trip and
 * each direction has its own table.
 */
#include "platform/headless/Utf16.h"

#include <gtest/gtest.h>

#include <string>

namespace tintaro::platform::headless {
namespace {

// What the field editor holds for a text: each byte that is not part of
// well-formed UTF-8 stands alone as U+FFFD, and decoding goes on at the next.
TEST(ToUtf16, ReplacesEachIllFormedByteOnItsOwn)
{
    // The NUL row passes its length, 3, since a plain literal would stop at the NUL. In the row
    // cut short by a sequence, E2 82 lacks its third byte and gives two replacements, while C3 A9
    // still decodes as U+00E9.
    const struct {
        const char* why;
        std::string text;
        std::u16string units;
    } cases[] = {
        {"ASCII", "abc", u"abc"},
        {"two, three and four bytes", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", u"\u00E9\u20AC\U0001F600"},
        {"NUL", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
        {"stray continuation", "a\x80z", u"a\uFFFDz"},
        {"overlong pair", "\xC0\xAF", u"\uFFFD\uFFFD"},
        {"overlong three bytes", "\xE0\x80\x80", u"\uFFFD\uFFFD\uFFFD"},
        {"encoded surrogate", "\xED\xA0\x80z", u"\uFFFD\uFFFD\uFFFDz"},
        {"past U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"cut short at the end", "ab\xF0\x9F\x98", u"ab\uFFFD\uFFFD\uFFFD"},
        {"cut short by a sequence", "\xE2\x82\xC3\xA9", u"\uFFFD\uFFFD\u00E9"},
        {"byte never used", "\xFF" "a", u"\uFFFDa"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.why);
        EXPECT_EQ(toUtf16(row.text), row.units);
    }
}

TEST(ToUtf8, JoinsSurrogatePairsAndReplacesUnpairedHalves)
{
    // EF BF BD is U+FFFD in UTF-8. The units D83D DE00 join as 0x10000 + 0x3D * 0x400 + 0x200 =
    // 0x1F600, which takes four bytes.
    const struct {
        const char* why;
        std::u16string units;
        std::string text;
    } cases[] = {
        {"ASCII and two and three bytes", u"a\u00E9\u20AC", "a\xC3\xA9\xE2\x82\xAC"},
        {"a pair", u"\U0001F600", "\xF0\x9F\x98\x80"},
        {"the last pair", u"\U0010FFFF", "\xF4\x8F\xBF\xBF"},
        {"high half at the end", u"a\xD83D", "a\xEF\xBF\xBD"},
        {"low half alone", u"\xDE00z", "\xEF\xBF\xBDz"},
        {"halves the wrong way round", u"\xDE00\xD83D", "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"high half before a letter", u"\xD83Dz", "\xEF\xBF\xBDz"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.why);
        EXPECT_EQ(toUtf8(row.units), row.text);
    }
}

} // namespace
} // namespace tintaro::platform::headless
