#pragma once

// A k-d tree over a table's colours in OKLab, for exact nearest-entry
// searches by Euclidean distance there. Each node keeps the tight box of
// its points; a subtree is skipped only when its box lies farther than the
// best found so far, so equally near entries are all seen and the earliest
// in enumeration order wins.

#include "naming/PerceptualColour.h"
#include "naming/PerceptualMatch.h"

#include <cstdint>
#include <span>
#include <vector>

namespace tintaro::naming {

class OklabTree {
public:
    /// `colours` in enumeration order.
    explicit OklabTree(std::span<const Components> colours);

    /// The entry at the smallest squared distance, the earliest of equals.
    PerceptualCandidate nearest(const ColourPoint& query) const;
    /// Offers `best` every entry that can rank among the nearest.
    void rank(const ColourPoint& query, BestPerceptualCandidates& best) const;

private:
    struct Point {
        ColourPoint at;
        uint32_t index;
    };
    struct Node {
        ColourPoint low, high;  // the box of the node's points
        uint32_t first, last;   // its points
        uint32_t left = 0, right = 0;  // children; 0 for a leaf (the root is never a child)
        int axis = 0;                  // the children split here, the left one below
        double split = 0.0;
    };

    uint32_t build(uint32_t first, uint32_t last);
    template <typename Visitor>
    void search(const ColourPoint& query, Visitor& visitor) const;

    std::vector<Point> points_;
    std::vector<Node> nodes_;
};

} // namespace tintaro::naming
