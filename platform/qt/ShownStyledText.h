#pragma once

#include "platform/StyledText.h"

#include <cstddef>

namespace tintaro::platform::qt {

/// What a text view shows at most. Qt lays out a word without a break
/// opportunity, and a long row of differently styled runs, in time that
/// grows with the square of their length: a credits document the reader
/// accepts (up to 8 MiB) could hold the sheet for minutes.
struct ShownTextLimits {
    std::size_t maxCharacters = 65536;  // later text is left out, an ellipsis shows where
    std::size_t maxUnbrokenRun = 64;    // a longer word gets a zero-width break opportunity
    std::size_t maxRuns = 2048;         // later text takes the default look
    std::size_t maxLinks = 256;         // later links are shown as plain text
};

/// `text` as a text view shows it, within `limits`: the same characters in
/// the same looks while the text stays within every limit.
StyledText shownStyledText(const StyledText& text, const ShownTextLimits& limits = {});

} // namespace tintaro::platform::qt
