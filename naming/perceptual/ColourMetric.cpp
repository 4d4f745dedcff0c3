/*
 * Turns metrics into names and back; metricNamed compares with what nameOfMetric returns, so the
 * spellings live in one function.
 */
#include "naming/perceptual/ColourMetric.h"

namespace tintaro::naming {

std::string_view nameOfMetric(ColourMetric metric)
{
    switch (metric) {
    case ColourMetric::Rgb: return "rgb";
    case ColourMetric::Oklab: return "oklab";
    case ColourMetric::Ciede2000: return "ciede2000";
    }
    return "rgb";
}

std::optional<ColourMetric> metricNamed(std::string_view name)
{
    // A metric left out of this list cannot be found by name.
    for (const ColourMetric metric : {ColourMetric::Rgb, ColourMetric::Oklab, ColourMetric::Ciede2000})
        if (nameOfMetric(metric) == name)
            return metric;
    return std::nullopt;
}

} // namespace tintaro::naming
