#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tintaro::cli {

/// The columns a terminal gives `text` (UTF-8), as the C library's wcwidth
/// gives each character in UTF-8: two for a wide or full-width character
/// (Hangul, Han, kana, ...), none for a combining mark or a Hangul medial or
/// final jamo, one for everything else, left-to-right and right-to-left
/// letters alike; a byte that is not UTF-8 counts one. Meant for text
/// already escaped for the terminal.
std::size_t displayWidth(std::string_view text);

/// `text`, then spaces to make it `width` columns wide (none when it is
/// already as wide or wider).
void appendPadded(std::string& out, std::string_view text, std::size_t width);

} // namespace tintaro::cli
