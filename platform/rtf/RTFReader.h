#pragma once

// A reader for documents in Rich Text Format, as word processors save them:
// the text of the body with its character attributes (bold, italic,
// underline, size, font, colour, hyperlink). Paragraph layout, pictures,
// tables of contents and the like are read past.

#include "platform/StyledText.h"

#include <cstddef>
#include <optional>
#include <string_view>

namespace tintaro::platform {

/// Bounds that keep a hostile document cheap to read.
struct RTFLimits {
    std::size_t maxInputBytes = 8 * 1024 * 1024;  // bytes past this are not read
    std::size_t maxGroupDepth = 256;              // deeper groups share the state of this depth
    std::size_t maxTableEntries = 4096;           // fonts and colours each
    std::size_t maxRuns = 65536;                  // later text takes the attributes of the last run
};

/// The styled text of an RTF document. Empty when `bytes` does not begin
/// with "{\rtf" (after an optional UTF-8 byte-order mark). A document that
/// breaks off or is malformed gives the text read up to that point; the
/// document ends at the brace that closes its outermost group.
std::optional<StyledText> readRTF(std::string_view bytes, const RTFLimits& limits = {});

} // namespace tintaro::platform
