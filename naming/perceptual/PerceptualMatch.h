#pragma once

// An entry found by a perceptual search, and the n best found so far. The
// key is what the search compares: the squared distance for OKLab, ΔE 2000
// itself for CIE Lab.

#include "naming/search/NearestSet.h"

#include <cstdint>
#include <limits>

namespace tintaro::naming {

struct PerceptualCandidate {
    double key = std::numeric_limits<double>::infinity();
    uint32_t index = UINT32_MAX;

    /// Nearer first; at equal keys the earlier entry first.
    friend bool operator<(const PerceptualCandidate& x, const PerceptualCandidate& y)
    {
        return x.key != y.key ? x.key < y.key : x.index < y.index;
    }
};

inline double rankKey(const PerceptualCandidate& candidate) { return candidate.key; }

/// The `wanted` best candidates offered so far.
using BestPerceptualCandidates = BoundedNearest<PerceptualCandidate>;

/// What a search offers its entries to when it wants the one nearest: the
/// best so far, the earliest of equals.
struct NearestPerceptualVisitor {
    PerceptualCandidate best;
    double bound() const { return best.key; }
    void visit(uint32_t index, double key)
    {
        const PerceptualCandidate candidate {key, index};
        if (candidate < best)
            best = candidate;
    }
};

/// What a search offers its entries to when it ranks the nearest few.
struct RankingPerceptualVisitor {
    BestPerceptualCandidates& best;
    double bound() const { return best.bound(); }
    void visit(uint32_t index, double key)
    {
        if (key <= best.bound())
            best.offer({key, index});
    }
};

} // namespace tintaro::naming
