#pragma once

// The measures by which a colour's nearest names can be chosen.

#include <optional>
#include <string_view>

namespace tintaro::naming {

enum class ColourMetric {
    Rgb,        // squared distance in RGB: the picker's own search and closeness
    Oklab,      // Euclidean distance in OKLab
    Ciede2000,  // CIE ΔE 2000 (kL = kC = kH = 1) on CIE Lab, D65
};

/// "rgb", "oklab" or "ciede2000".
std::string_view nameOfMetric(ColourMetric metric);

/// The metric of that name (lower case, as nameOfMetric gives it).
std::optional<ColourMetric> metricNamed(std::string_view name);

} // namespace tintaro::naming
