#pragma once

// The 148 named colours of CSS, and the keywords that name a colour CSS
// cannot tell without a document or a system (currentcolor, the system
// colours).

#include <cstdint>
#include <optional>
#include <string_view>

namespace tintaro::naming::css {

/// 0xRRGGBB of a CSS named colour, ASCII case ignored; nothing for any
/// other text (transparent included: it is no named colour).
std::optional<uint32_t> namedColour(std::string_view name);

/// Whether `name` (ASCII case ignored) is a system colour keyword.
bool isSystemColour(std::string_view name);

/// The number of named colours, for tests.
std::size_t namedColourCount();

} // namespace tintaro::naming::css
