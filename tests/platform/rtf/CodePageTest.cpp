#include "platform/rtf/CodePage.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace tintaro::platform {
namespace {

// Published mappings (the code pages' own vendor tables), a few bytes each:
// the first and last of the upper half, letters, and bytes left undefined.
TEST(CodePage, ReadsEachByteAsItsCodePageDefinesIt)
{
    const struct {
        uint32_t codePage;
        unsigned char byte;
        char32_t expected;
    } cases[] = {
        {437, 0x41, U'A'},
        {437, 0x80, 0x00C7}, {437, 0xB0, 0x2591}, {437, 0xE1, 0x00DF}, {437, 0xFF, 0x00A0},
        {850, 0x9B, 0x00F8}, {850, 0xD5, 0x0131}, {850, 0xFF, 0x00A0},
        {1250, 0x8A, 0x0160}, {1250, 0xB9, 0x0105}, {1250, 0x81, 0xFFFD},
        {1251, 0xC0, 0x0410}, {1251, 0xFF, 0x044F}, {1251, 0x98, 0xFFFD},
        {1252, 0x80, 0x20AC}, {1252, 0x9F, 0x0178}, {1252, 0xE9, 0x00E9},
        {1252, 0x81, 0xFFFD}, {1252, 0x8D, 0xFFFD}, {1252, 0x8F, 0xFFFD}, {1252, 0x90, 0xFFFD}, {1252, 0x9D, 0xFFFD},
        {10000, 0x80, 0x00C4}, {10000, 0xA5, 0x2022}, {10000, 0xDB, 0x20AC}, {10000, 0xDE, 0xFB01},
        {10000, 0xFF, 0x02C7},
        {28591, 0x80, 0x0080}, {28591, 0xE9, 0x00E9},
        // An unknown code page reads as Windows Western.
        {9999, 0x80, 0x20AC}, {0, 0x9F, 0x0178},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(::testing::Message() << "code page " << row.codePage << ", byte 0x" << std::hex << int(row.byte));
        EXPECT_EQ(static_cast<uint32_t>(decodeCodePageByte(row.codePage, row.byte)), static_cast<uint32_t>(row.expected));
    }
}

// The system's Mac Roman table is older than the Macintosh's own in two
// places; documents mean the Macintosh's.
TEST(CodePage, MacRomanKeepsIncrementAndTheAppleLogo)
{
    EXPECT_EQ(static_cast<uint32_t>(decodeCodePageByte(10000, 0xC6)), 0x2206u) << "INCREMENT, not GREEK CAPITAL DELTA";
    EXPECT_EQ(static_cast<uint32_t>(decodeCodePageByte(10000, 0xF0)), 0xF8FFu) << "the Apple logo's private character";
}

TEST(CodePage, KnowsTheCodePagesDocumentsName)
{
    for (const uint32_t codePage : {437u, 850u, 1250u, 1251u, 1252u, 10000u, 28591u})
        EXPECT_TRUE(isKnownCodePage(codePage)) << codePage;
    for (const uint32_t codePage : {0u, 9999u, 65001u, 1200u})
        EXPECT_FALSE(isKnownCodePage(codePage)) << codePage;
}

} // namespace
} // namespace tintaro::platform
