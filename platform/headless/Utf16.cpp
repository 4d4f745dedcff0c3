/*
 * Converts text between UTF-8 and UTF-16. Ill-formed input does not stop a conversion: it turns
 * into U+FFFD and reading goes on behind it.
 */
#include "platform/headless/Utf16.h"

#include "base/Utf8.h"

#include <cstdint>
#include <optional>

namespace tintaro::platform::headless {

namespace {

constexpr char32_t replacement = 0xFFFD;

// Decodes one well-formed sequence at `at`; on an ill-formed one gives
// U+FFFD for its first byte alone.
char32_t decode(std::string_view text, std::size_t& at)
{
    if (const std::optional<base::Utf8Sequence> sequence = base::decodeUtf8(text, at)) {
        at += sequence->length;
        return sequence->codePoint;
    }
    ++at;
    return replacement;
}

} // namespace

std::u16string toUtf16(std::string_view text)
{
    // One byte of input gives at most one code unit, and a four-byte sequence gives two, so the
    // reserved size is enough.
    std::u16string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const char32_t c = decode(text, at);
        if (c < 0x10000) {
            out += static_cast<char16_t>(c);
        } else {
            // Code points from 0x10000 up take a surrogate pair: U+1F600 gives v = 0xF600, hence
            // 0xD83D and 0xDE00.
            const char32_t v = c - 0x10000;
            out += static_cast<char16_t>(0xD800 + (v >> 10));
            out += static_cast<char16_t>(0xDC00 + (v & 0x3FF));
        }
    }
    return out;
}

std::string toUtf8(std::u16string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        // A high surrogate at the very end has no partner and falls to the replacement branch.
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            base::appendUtf8(out, 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (char32_t(text[i + 1]) - 0xDC00));
            ++i;
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            base::appendUtf8(out, replacement);
        } else {
            base::appendUtf8(out, unit);
        }
    }
    return out;
}

} // namespace tintaro::platform::headless
