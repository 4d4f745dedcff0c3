#pragma once

#include <string>
#include <string_view>

namespace tintaro::panel {

/// The manual page tintaro-panel(1) in roff, made from the texts of
/// --help (panelOptionTexts and the places it names), so the two cannot
/// drift apart.
std::string panelManPage(std::string_view version);

} // namespace tintaro::panel
