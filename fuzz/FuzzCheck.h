#pragma once

// What every harness checks with: an abort that libFuzzer records, and a
// UTF-8 check written apart from the readers' own, so that one cannot hide
// the other's fault.

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace tintaro::fuzzing {

/// Aborts with a message when an invariant does not hold.
inline void require(bool holds, const char* what)
{
    if (!holds) {
        std::fprintf(stderr, "invariant broken: %s\n", what);
        std::abort();
    }
}

inline bool isContinuationByte(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

/// Well-formed UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF.
inline bool isWellFormedUtf8(std::string_view text)
{
    std::size_t at = 0;
    while (at < text.size()) {
        const auto lead = static_cast<unsigned char>(text[at]);
        const std::size_t length
            = lead < 0x80 ? 1 : lead < 0xC2 ? 0 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : lead < 0xF5 ? 4 : 0;
        if (length == 0 || at + length > text.size())
            return false;
        char32_t c = length == 1 ? lead : lead & (0xFF >> (length + 1));
        for (std::size_t i = 1; i < length; ++i) {
            const auto byte = static_cast<unsigned char>(text[at + i]);
            if (!isContinuationByte(byte))
                return false;
            c = c << 6 | (byte & 0x3F);
        }
        const char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (c < smallest[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            return false;
        at += length;
    }
    return true;
}

} // namespace tintaro::fuzzing
