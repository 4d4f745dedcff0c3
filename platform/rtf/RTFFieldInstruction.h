#pragma once

// Field instructions of Rich Text Format, as far as the reader needs them.

#include <optional>
#include <string>
#include <string_view>

namespace tintaro::platform {

/// The target of a HYPERLINK field instruction (HYPERLINK "url", with \l
/// "place" giving url#place); empty for any other field.
std::optional<std::string> hyperlinkTarget(std::string_view instruction);

} // namespace tintaro::platform
