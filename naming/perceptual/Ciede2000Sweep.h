#pragma once

// Exact nearest-entry searches by CIE ΔE 2000. The entries are kept in
// order of lightness; a search walks outward from the query's lightness and
// stops where the lightness difference alone puts every further entry beyond
// the best found. Before the full formula, each entry is tested against a
// cheap lower bound of ΔE 2000; only entries the bound cannot rule out are
// measured. Both bounds hold with a margin well above rounding error, so the
// answer is that of a plain pass, the earliest of equals included.

#include "naming/perceptual/PerceptualColour.h"
#include "naming/perceptual/PerceptualMatch.h"

#include <cstdint>
#include <span>
#include <vector>

namespace tintaro::naming {

class Ciede2000Sweep {
public:
    /// `colours` in enumeration order.
    explicit Ciede2000Sweep(std::span<const Components> colours);

    /// The entry of smallest ΔE 2000 from the query (CIE Lab), the earliest of equals.
    PerceptualCandidate nearest(const ColourPoint& query) const;
    /// Offers `best` every entry that can rank among the nearest.
    void rank(const ColourPoint& query, BestPerceptualCandidates& best) const;

private:
    struct Entry {
        ColourPoint lab;
        double chroma;  // of a and b, before ΔE 2000's adjustment of a
        uint32_t index;
    };

    template <typename Visitor>
    void sweep(const ColourPoint& query, Visitor& visitor) const;

    std::vector<Entry> byLightness_;
};

} // namespace tintaro::naming
