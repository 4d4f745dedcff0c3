#include "base/TextEscape.h"

#include "base/Utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace tintaro::base {
namespace {

std::string utf8(char32_t codePoint)
{
    std::string out;
    appendUtf8(out, codePoint);
    return out;
}

TEST(TextEscape, KeepsLinesWholeAndTerminalsUnsteered)
{
    const std::pair<std::string, std::string> cases[] = {
        {"plain Name 1", "plain Name 1"},
        {"tab\there", "tab\\there"},
        {"new\nline\r", "new\\nline\\r"},
        {"back\\slash", "back\\\\slash"},
        {"\x1b]0;title\x07", "\\x1b]0;title\\x07"},
        {"del\x7f", "del\\x7f"},
        // Each \xNN is one byte of the text, for C1 controls as for stray bytes.
        {"c1 \xc2\x9b" "31m", "c1 \\xc2\\x9b31m"},
        {"c1 \xc2\x80 \xc2\x9f", "c1 \\xc2\\x80 \\xc2\\x9f"},
        {"stray \xff\xc3", "stray \\xff\\xc3"},
        // A right-to-left override would show "abc" + "gpj.exe" as "abcexe.jpg".
        {"abc\xe2\x80\xaegpj.exe", "abc\\xe2\\x80\\xaegpj.exe"},
        {"zero\xe2\x80\x8bwidth", "zero\\xe2\\x80\\x8bwidth"},
        {"\xef\xbb\xbf" "bom", "\\xef\\xbb\\xbfbom"},
        {"isolate \xe2\x81\xa6x\xe2\x81\xa9", "isolate \\xe2\\x81\\xa6x\\xe2\\x81\\xa9"},
        {"arabic mark \xd8\x9c", "arabic mark \\xd8\\x9c"},
        // Letters and visible marks around them stay.
        {"caf\xc3\xa9 \xe2\x82\xac", "caf\xc3\xa9 \xe2\x82\xac"},
        {"\xd8\xb9\xd8\xb1\xd8\xa8\xd9\x8a \xe2\x80\x90 \xe2\x80\xaf", "\xd8\xb9\xd8\xb1\xd8\xa8\xd9\x8a \xe2\x80\x90 \xe2\x80\xaf"},
    };
    for (const auto& [text, escaped] : cases) {
        SCOPED_TRACE(escaped);
        EXPECT_EQ(escapedText(text), escaped);
        EXPECT_EQ(holdsTerminalUnsafe(escaped), false);
        if (needsNoEscape(text)) {
            EXPECT_EQ(text, escaped);
        }
    }
    EXPECT_EQ(quotedEscapedText("say \"hi\"\n"), "\"say \\\"hi\\\"\\n\"");
    EXPECT_EQ(terminalSafeText("a\\x41\xe2\x80\xae"), "a\\x41\\xe2\\x80\\xae");
}

// The whole set, and its neighbours, which are visible or ordinary spaces.
TEST(TextEscape, NamesEveryBidirectionalControlAndZeroWidthCharacter)
{
    const char32_t unsafe[] = {0x061C, 0x200B, 0x200C, 0x200D, 0x200E, 0x200F, 0x202A, 0x202B, 0x202C,
        0x202D, 0x202E, 0x2060, 0x2066, 0x2067, 0x2068, 0x2069, 0xFEFF, 0x80, 0x9B, 0x9F, 0x7F, 0x1B, 0x00};
    const char32_t safe[] = {0x061B, 0x061D, 0x200A, 0x2010, 0x2029, 0x202F, 0x205F, 0x2061, 0x2065, 0x206A,
        0xFEFE, 0xFF00, 0xA0, 0x20, 0x7E, 0x1F600};
    for (const char32_t c : unsafe) {
        SCOPED_TRACE(static_cast<unsigned>(c));
        EXPECT_TRUE(isTerminalUnsafe(c));
        EXPECT_TRUE(holdsTerminalUnsafe("a" + utf8(c) + "b"));
        EXPECT_NE(escapedText(utf8(c)), utf8(c));
    }
    for (const char32_t c : safe) {
        SCOPED_TRACE(static_cast<unsigned>(c));
        EXPECT_FALSE(isTerminalUnsafe(c));
        EXPECT_FALSE(holdsTerminalUnsafe("a" + utf8(c) + "b"));
        EXPECT_EQ(escapedText(utf8(c)), utf8(c));
    }
    // Stray bytes are not characters: escaped, but not held to be one.
    EXPECT_FALSE(holdsTerminalUnsafe("\xe2\x80"));
}

} // namespace
} // namespace tintaro::base
