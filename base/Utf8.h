#pragma once

// UTF-8 encoding and strict decoding, one sequence at a time. What to do
// with bytes that are not well-formed UTF-8 (replace them, refuse the text,
// keep them as units of their own) is each caller's policy, not this one's.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tintaro::base {

/// Appends a code point (at most U+10FFFF) in UTF-8.
void appendUtf8(std::string& out, char32_t codePoint);

/// A well-formed UTF-8 sequence: the code point it encodes and its length
/// in bytes (1 to 4).
struct Utf8Sequence {
    char32_t codePoint;
    std::size_t length;
};

/// The well-formed sequence that starts at byte `at` of `text`; nothing when
/// the bytes there are not one (a stray continuation byte, a lead byte never
/// used, a sequence cut short, an overlong form, a surrogate, or a code
/// point past U+10FFFF), or when `at` is past the end. A NUL byte is the
/// well-formed sequence for U+0000.
std::optional<Utf8Sequence> decodeUtf8(std::string_view text, std::size_t at);

} // namespace tintaro::base
