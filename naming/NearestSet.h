#pragma once

// The n nearest candidates seen so far, kept as a bounded max-heap so that a
// ranking of a large table needs memory for n candidates only.

#include "naming/Candidate.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace tintaro::naming {

class NearestSet {
public:
    explicit NearestSet(std::size_t wanted) : wanted_(wanted) { heap_.reserve(wanted); }

    /// Candidates farther than this can no longer enter.
    uint64_t bound() const
    {
        if (wanted_ == 0)
            return 0;
        return heap_.size() < wanted_ ? UINT64_MAX : heap_.front().squaredDistance;
    }

    /// Keeps the candidate if it ranks among the nearest so far; says whether it did.
    bool offer(const Candidate& candidate)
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
    std::vector<Candidate> takeSorted()
    {
        std::sort_heap(heap_.begin(), heap_.end());
        return std::move(heap_);
    }

private:
    std::size_t wanted_;
    std::vector<Candidate> heap_;
};

} // namespace tintaro::naming
