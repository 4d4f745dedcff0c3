/*
 * Checks the UTF-8 encoder and decoder first against byte sequences written out by hand, then
 * against each other over whole ranges. The hand-written tables pin the encoder to literal bytes,
 * so the sweeps can use its output as the measure for the decoder. One sweep encodes each scalar
 * value and decodes it again; the other decodes arbitrary bytes and encodes what was read.
 * Together they catch a decoder that takes too little or too much. The sweeps count all failures
 * but print only the first ten.
 */
#include "base/Utf8.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

namespace tintaro::base {
namespace {

std::string encoded(char32_t codePoint)
{
    std::string out;
    appendUtf8(out, codePoint);
    return out;
}

// Bytes as spaced hex pairs, so that ill-formed text stays readable in failure messages: C3 A9 for
// the two bytes of U+00E9.
std::string hex(std::string_view bytes)
{
    std::string out;
    constexpr char digits[] = "0123456789ABCDEF";
    for (const char c : bytes) {
        // Where char is signed, a byte from 0x80 up is negative, and shifting it would index
        // outside the digits.
        const auto byte = static_cast<unsigned char>(c);
        out += out.empty() ? "" : " ";
        out += digits[byte >> 4];
        out += digits[byte & 0xF];
    }
    return out;
}

// The tests' own statement of the rule, kept apart from the decoder it judges: U+D7FF and U+E000
// pass, everything between them does not.
bool isScalarValue(char32_t codePoint)
{
    return codePoint <= 0x10FFFF && (codePoint < 0xD800 || codePoint > 0xDFFF);
}

TEST(AppendUtf8, WritesEachLengthUpToItsLastCodePoint)
{
    const struct {
        char32_t codePoint;
        // A std::string rather than a literal, because U+0000 encodes to one zero byte, which a
        // conversion from a C string would drop as its terminator.
        std::string bytes;
    } cases[] = {
        {0x00, std::string(1, '\0')},
        {0x41, "A"},
        {0x7F, "\x7F"},
        {0x80, "\xC2\x80"},
        {0xE9, "\xC3\xA9"},
        {0x7FF, "\xDF\xBF"},
        {0x800, "\xE0\xA0\x80"},
        {0x20AC, "\xE2\x82\xAC"},
        {0xFFFD, "\xEF\xBF\xBD"},
        {0xFFFF, "\xEF\xBF\xBF"},
        {0x10000, "\xF0\x90\x80\x80"},
        {0x1F600, "\xF0\x9F\x98\x80"},
        {0x10FFFF, "\xF4\x8F\xBF\xBF"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(static_cast<uint32_t>(row.codePoint));
        std::string out = "x";
        appendUtf8(out, row.codePoint);
        EXPECT_EQ(hex(out), hex("x" + row.bytes)) << "appends after what is there";
    }
}

TEST(DecodeUtf8, ReadsTheSequenceAtTheOffset)
{
    const struct {
        std::string text;
        std::size_t at;
        char32_t codePoint;
        std::size_t length;
    } cases[] = {
        {"A", 0, 0x41, 1},
        {std::string(1, '\0'), 0, 0x00, 1},
        {"a\xC3\xA9z", 1, 0xE9, 2},
        {"\xE2\x82\xAC", 0, 0x20AC, 3},
        {"\xED\x9F\xBF", 0, 0xD7FF, 3},  // just below the surrogates
        {"\xEE\x80\x80", 0, 0xE000, 3},  // just above them
        {"ab\xF0\x9F\x98\x80", 2, 0x1F600, 4},
        {"\xF4\x8F\xBF\xBF", 0, 0x10FFFF, 4},
        {"\xC3\xA9\xC3", 0, 0xE9, 2},  // what follows does not matter
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(hex(row.text) + " at " + std::to_string(row.at));
        const std::optional<Utf8Sequence> sequence = decodeUtf8(row.text, row.at);
        // Ends the test at the first row that gives nothing, since the lines below dereference the
        // result.
        ASSERT_TRUE(sequence.has_value());
        EXPECT_EQ(static_cast<uint32_t>(sequence->codePoint), static_cast<uint32_t>(row.codePoint));
        EXPECT_EQ(sequence->length, row.length);
    }
}

TEST(DecodeUtf8, GivesNothingForIllFormedBytes)
{
    const struct {
        const char* why;
        // The overlong rows carry values that fit a shorter form: E0 9F BF would be 0x7FF, which
        // two bytes hold. F4 90 80 80 would be 0x110000, one past the last code point.
        std::string text;
        std::size_t at;
    } cases[] = {
        {"stray continuation byte", "\x80", 0},
        {"continuation byte inside a sequence", "\xC3\xA9", 1},
        {"lead byte of an overlong pair", "\xC0\xAF", 0},
        {"the other one", "\xC1\xBF", 0},
        {"overlong three bytes", "\xE0\x9F\xBF", 0},
        {"overlong four bytes", "\xF0\x8F\xBF\xBF", 0},
        {"high surrogate", "\xED\xA0\x80", 0},
        {"low surrogate", "\xED\xBF\xBF", 0},
        {"past U+10FFFF", "\xF4\x90\x80\x80", 0},
        {"lead byte never used", "\xF5\x80\x80\x80", 0},
        {"byte never used", "\xFF", 0},
        {"pair cut short", "a\xC3", 1},
        {"three bytes cut short", "\xE2\x82", 0},
        {"four bytes cut short", "\xF0\x9F\x98", 0},
        {"ASCII where a continuation belongs", "\xC3" "A", 0},
        {"lead byte where a continuation belongs", "\xE2\xC3\xA9", 0},
        {"last continuation out of range", "\xF0\x9F\x98\xC0", 0},
        {"offset at the end", "abc", 3},
        {"offset past the end", "abc", 7},
        {"empty text", "", 0},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.why);
        EXPECT_FALSE(decodeUtf8(row.text, row.at).has_value()) << hex(row.text) << " at " << row.at;
    }
}

// The decoder takes exactly the encodings of Unicode scalar values: every
// one of them back as itself...
TEST(DecodeUtf8, ReadsBackEveryScalarValue)
{
    int failures = 0;
    for (char32_t codePoint = 0; codePoint <= 0x10FFFF; ++codePoint) {
        if (!isScalarValue(codePoint))
            continue;
        const std::string bytes = encoded(codePoint);
        const std::optional<Utf8Sequence> sequence = decodeUtf8(bytes, 0);
        const bool same = sequence && sequence->codePoint == codePoint && sequence->length == bytes.size();
        // The count goes up for each mismatch, because it stands before the limit is compared.
        if (!same && ++failures <= 10)
            ADD_FAILURE() << "U+" << std::hex << static_cast<uint32_t>(codePoint) << " (" << hex(bytes) << ")";
    }
    EXPECT_EQ(failures, 0);
}

// ...and nothing else: whatever it reads from any bytes re-encodes to those
// very bytes and is a scalar value, which rules out overlong forms,
// surrogates and code points past U+10FFFF.
TEST(DecodeUtf8, ReadsNothingButTheEncodingOfAScalarValue)
{
    int failures = 0;
    // The fourth byte stays 0x80, a valid continuation, so four-byte sequences can complete while
    // only the first three bytes vary.
    std::string bytes(4, '\x80');
    for (unsigned lead = 0x80; lead <= 0xFF; ++lead) {
        for (unsigned second = 0; second <= 0xFF; ++second) {
            for (unsigned third = 0; third <= 0xFF; ++third) {
                bytes[0] = static_cast<char>(lead);
                bytes[1] = static_cast<char>(second);
                bytes[2] = static_cast<char>(third);
                const std::optional<Utf8Sequence> sequence = decodeUtf8(bytes, 0);
                if (!sequence)
                    continue;
                // Only the bytes the decoder says it used are compared, as the rest may be
                // unrelated. If C0 AF were read as U+002F, it would encode to the single byte 2F
                // and differ from the two bytes read.
                const bool sound = isScalarValue(sequence->codePoint)
                    && encoded(sequence->codePoint) == std::string_view(bytes).substr(0, sequence->length);
                if (!sound && ++failures <= 10)
                    ADD_FAILURE() << hex(bytes) << " read as U+" << std::hex << static_cast<uint32_t>(sequence->codePoint);
            }
        }
    }
    EXPECT_EQ(failures, 0);
}

} // namespace
} // namespace tintaro::base
