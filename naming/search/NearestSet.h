#pragma once

// The n nearest candidates seen so far, kept as a bounded max-heap so that a
// ranking of a large table needs memory for n candidates only. One for every
// search: RGB candidates rank by squared distance, perceptual ones by their
// metric's key, both with the earlier entry first among equals.

#include "naming/search/Candidate.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <vector>

namespace tintaro::naming {

/// The key a candidate ranks by.
inline uint64_t rankKey(const Candidate& candidate) { return candidate.squaredDistance; }

template <typename Ranked>
class BoundedNearest {
public:
    using Key = decltype(rankKey(Ranked {}));

    explicit BoundedNearest(std::size_t wanted) : wanted_(wanted) { heap_.reserve(wanted); }

    /// Candidates whose key is above this can no longer enter: any key
    /// (infinity, for floating keys) while the set is not full.
    Key bound() const
    {
        using Limits = std::numeric_limits<Key>;
        if (wanted_ == 0)
            return Limits::has_infinity ? -Limits::infinity() : Limits::lowest();
        if (heap_.size() < wanted_)
            return Limits::has_infinity ? Limits::infinity() : Limits::max();
        return rankKey(heap_.front());
    }

    /// Keeps the candidate if it ranks among the nearest so far; says whether it did.
    bool offer(const Ranked& candidate)
    {
        if (heap_.size() < wanted_) {
            heap_.push_back(candidate);
            std::push_heap(heap_.begin(), heap_.end());
            return true;
        }
        if (wanted_ == 0 || !(candidate < heap_.front()))
            return false;
        std::pop_heap(heap_.begin(), heap_.end());
        heap_.back() = candidate;
        std::push_heap(heap_.begin(), heap_.end());
        return true;
    }

    /// Nearest first, ties in enumeration order.
    std::vector<Ranked> takeSorted()
    {
        std::sort_heap(heap_.begin(), heap_.end());
        return std::move(heap_);
    }

private:
    std::size_t wanted_;
    std::vector<Ranked> heap_;
};

using NearestSet = BoundedNearest<Candidate>;

} // namespace tintaro::naming
