#pragma once

#include <QColor>

namespace tintaro::platform::qt {

/// The contrast ratio of two colours by WCAG 2 (1 to 21), from their
/// relative luminances in sRGB.
double contrastRatio(const QColor& a, const QColor& b);

/// Below this, text is hard to read against its background (WCAG 2, level AA
/// for normal text).
inline constexpr double minimumReadableContrast = 4.5;

} // namespace tintaro::platform::qt
