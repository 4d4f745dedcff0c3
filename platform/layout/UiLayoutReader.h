#pragma once

// Reads a Qt Designer layout (.ui) into a checked LayoutDescription. The
// reading is bounded before anything else looks at the file: its size,
// the nesting of its elements, the attributes of each element and the
// number of widgets, in one linear pass over the parsed document. Then
// every element, attribute, class and property must be on the allow-list
// of LayoutVocabulary.h, every value of its type and within its bounds.

#include "base/Result.h"
#include "platform/NibLoadError.h"
#include "platform/layout/LayoutDescription.h"
#include "platform/layout/LayoutLimits.h"

#include <filesystem>
#include <string_view>

namespace tintaro::platform::layout {

base::Result<LayoutDescription, NibLoadError> readUiLayout(std::string_view xml, const LayoutLimits& limits = {});
base::Result<LayoutDescription, NibLoadError> readUiLayoutFile(const std::filesystem::path& path,
    const LayoutLimits& limits = {});

} // namespace tintaro::platform::layout
