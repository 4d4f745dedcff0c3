#pragma once

// Nearest names by how colours look rather than by RGB: the searches
// behind --metric oklab and --metric ciede2000, prepared once per table.

#include "naming/perceptual/ColourMetric.h"
#include "naming/table/ColourTable.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace tintaro::naming {

/// An entry and its distance by the search's metric: the Euclidean OKLab
/// distance (not squared), or ΔE 2000.
struct PerceptualMatch {
    const ColourTable::Entry* entry = nullptr;  // null only for an empty table
    double distance = 0.0;
};

class PerceptualSearch {
public:
    /// For `metric` Oklab or Ciede2000, over `table`, which must outlive it.
    PerceptualSearch(const ColourTable& table, ColourMetric metric);
    ~PerceptualSearch();
    PerceptualSearch(PerceptualSearch&&) noexcept;
    PerceptualSearch& operator=(PerceptualSearch&&) noexcept;

    ColourMetric metric() const { return metric_; }

    /// The nearest entry, the first in enumeration order among equally near ones.
    PerceptualMatch nearest(Components colour) const;
    /// The `n` nearest entries, nearest first, ties in enumeration order.
    std::vector<PerceptualMatch> nearestEntries(Components colour, std::size_t n) const;

private:
    class Index;
    const ColourTable* table_;
    ColourMetric metric_;
    std::unique_ptr<Index> index_;
};

} // namespace tintaro::naming
