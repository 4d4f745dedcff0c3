#pragma once

#include <cstddef>
#include <cstdint>

namespace tintaro::platform::layout {

/// Bounds that keep a hostile layout file from costing much, in reading or
/// in what the widgets made from it take. A picker page has a few dozen
/// widgets, nested a dozen elements deep, a few hundred pixels wide.
struct LayoutLimits {
    std::size_t maxBytes = 1 << 20;
    /// Elements inside one another, the <ui> element counted as 1.
    int maxDepth = 64;
    std::size_t maxWidgets = 4096;
    std::size_t maxAttributesPerElement = 8;
    /// Every width, height and position, in pixels.
    int32_t maxPixels = 4096;
    /// Rows and columns of a grid layout, and the cells an item spans.
    int32_t maxGridCells = 256;
    int32_t maxFontPoints = 144;
};

/// A maximumSize of this value means "no maximum" (QWIDGETSIZE_MAX): it
/// never widens anything, so it is allowed past maxPixels.
inline constexpr int32_t unboundedWidgetSize = 16777215;

} // namespace tintaro::platform::layout
