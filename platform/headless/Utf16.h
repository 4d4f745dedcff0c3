#pragma once

// UTF-8 <-> UTF-16 for the field editor, which counts positions in UTF-16
// code units as the host's text system does.

#include <string>
#include <string_view>

namespace tintaro::platform::headless {

/// Each ill-formed UTF-8 byte becomes U+FFFD.
std::u16string toUtf16(std::string_view text);
/// An unpaired surrogate becomes U+FFFD.
std::string toUtf8(std::u16string_view text);

} // namespace tintaro::platform::headless
