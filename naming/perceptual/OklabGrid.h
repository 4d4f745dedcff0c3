#pragma once

// A uniform grid over a table's colours in OKLab, for exact nearest-entry
// searches by Euclidean distance there. The grid spans the box of the
// table's points with cubic cells, about four points a cell; a search looks
// at rings of cells around the query's until it has found an entry, then at
// every further cell that meets the ball of the best distance so far,
// skipping each cell that lies wholly beyond it. Every bound is taken a
// little short of the true gap, by more than rounding can move a distance,
// so equally near entries are all seen and the earliest in enumeration
// order wins.

#include "naming/perceptual/PerceptualColour.h"
#include "naming/perceptual/PerceptualMatch.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace tintaro::naming {

class OklabGrid {
public:
    /// `colours` in enumeration order.
    explicit OklabGrid(std::span<const Components> colours);

    /// The entry at the smallest squared distance, the earliest of equals.
    PerceptualCandidate nearest(const ColourPoint& query) const;
    /// Offers `best` every entry that can rank among the nearest.
    void rank(const ColourPoint& query, BestPerceptualCandidates& best) const;

private:
    template <typename Visitor>
    void search(const ColourPoint& query, Visitor& visitor) const;

    std::array<double, 3> low_ {};     // the corner of the grid
    double cellSide_ = 1.0;
    std::array<int, 3> cells_ {1, 1, 1};
    std::vector<uint32_t> cellStart_;  // per cell (x fastest), into the points below; one more at the end
    // The points by cell, each cell's in enumeration order: the coordinates
    // a search measures packed together, 24 bytes a point, and the index,
    // wanted only for a point at least as near as the best, kept apart.
    std::vector<ColourPoint> points_;
    std::vector<uint32_t> indices_;
};

} // namespace tintaro::naming
