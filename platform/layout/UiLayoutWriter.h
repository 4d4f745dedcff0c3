#pragma once

// Writes a checked layout back as a Qt Designer file, for a backend that
// builds widgets with Qt's own loader: what that loader reads is then only
// what the checks let through, in the form they checked.

#include "platform/layout/LayoutDescription.h"

#include <string>
#include <string_view>

namespace tintaro::platform::layout {

/// The layout as .ui XML. With `indexProperty` not empty, every widget also
/// gets that dynamic property holding its place in `layout.widgets`, so the
/// widgets made from the file can be matched to the description.
std::string writeUiLayout(const LayoutDescription& layout, std::string_view indexProperty = {});

} // namespace tintaro::platform::layout
