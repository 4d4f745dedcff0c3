#include "platform/rtf/CodePage.h"

#include <iconv.h>

#include <array>
#include <optional>

namespace tintaro::platform {

namespace {

// Bytes 0x80 to 0xFF; the lower half of every code page here is ASCII.
using UpperHalf = std::array<char32_t, 128>;

struct KnownCodePage {
    uint32_t codePage;
    const char* iconvName;
};

constexpr KnownCodePage knownCodePages[] = {
    {437, "CP437"},
    {850, "CP850"},
    {1250, "CP1250"},
    {1251, "CP1251"},
    {1252, "CP1252"},
    {10000, "MACINTOSH"},
    {28591, "ISO-8859-1"},
};

constexpr char32_t replacement = 0xFFFD;

// The upper half of a code page as the system's iconv reads it, a byte at a
// time: U+FFFD where the code page defines no character, nothing when iconv
// does not know the code page.
std::optional<UpperHalf> upperHalfFromIconv(const char* iconvName)
{
    const iconv_t converter = iconv_open("UTF-32LE", iconvName);
    if (converter == reinterpret_cast<iconv_t>(-1))
        return std::nullopt;
    UpperHalf half{};
    for (std::size_t i = 0; i < half.size(); ++i) {
        char byte = static_cast<char>(0x80 + i);
        unsigned char out[8] = {};
        char* in = &byte;
        std::size_t inLeft = 1;
        char* outAt = reinterpret_cast<char*>(out);
        std::size_t outLeft = sizeof out;
        iconv(converter, nullptr, nullptr, nullptr, nullptr);
        const bool converted = iconv(converter, &in, &inLeft, &outAt, &outLeft) != static_cast<std::size_t>(-1);
        // One byte, one character: anything else is no character of its own.
        if (converted && inLeft == 0 && sizeof out - outLeft == 4)
            half[i] = static_cast<char32_t>(out[0] | out[1] << 8 | out[2] << 16 | out[3] << 24);
        else
            half[i] = replacement;
    }
    iconv_close(converter);
    return half;
}

// Mac Roman as the Macintosh itself reads it: glibc's table follows an older
// mapping in two places, 0xC6 as GREEK CAPITAL DELTA for INCREMENT, and 0xF0
// as a private character of its own for the Apple logo.
void correctMacRoman(UpperHalf& half)
{
    half[0xC6 - 0x80] = 0x2206;
    half[0xF0 - 0x80] = 0xF8FF;
}

struct Tables {
    std::array<std::optional<UpperHalf>, std::size(knownCodePages)> halves;
};

// Read from iconv once, on first use, and kept.
const Tables& tables()
{
    static const Tables read = [] {
        Tables made;
        for (std::size_t i = 0; i < std::size(knownCodePages); ++i) {
            made.halves[i] = upperHalfFromIconv(knownCodePages[i].iconvName);
            if (made.halves[i] && knownCodePages[i].codePage == 10000)
                correctMacRoman(*made.halves[i]);
        }
        return made;
    }();
    return read;
}

const UpperHalf* upperHalfOf(uint32_t codePage)
{
    for (std::size_t i = 0; i < std::size(knownCodePages); ++i) {
        if (knownCodePages[i].codePage == codePage)
            return tables().halves[i] ? &*tables().halves[i] : nullptr;
    }
    return nullptr;
}

} // namespace

bool isKnownCodePage(uint32_t codePage)
{
    return upperHalfOf(codePage) != nullptr;
}

char32_t decodeCodePageByte(uint32_t codePage, unsigned char byte)
{
    if (byte < 0x80)
        return byte;
    const UpperHalf* half = upperHalfOf(codePage);
    if (!half)
        half = upperHalfOf(kDefaultCodePage);
    return half ? (*half)[byte - 0x80] : replacement;
}

} // namespace tintaro::platform
