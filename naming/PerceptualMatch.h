#pragma once

// An entry found by a perceptual search, and the n best found so far. The
// key is what the search compares: the squared distance for OKLab, ΔE 2000
// itself for CIE Lab.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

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

/// The `wanted` best candidates offered so far, as a bounded max-heap.
class BestPerceptualCandidates {
public:
    explicit BestPerceptualCandidates(std::size_t wanted) : wanted_(wanted) { heap_.reserve(wanted); }

    /// Keys above this can no longer enter.
    double bound() const
    {
        if (wanted_ == 0)
            return -std::numeric_limits<double>::infinity();
        return heap_.size() < wanted_ ? std::numeric_limits<double>::infinity() : heap_.front().key;
    }

    void offer(const PerceptualCandidate& candidate)
    {
        if (wanted_ == 0)
            return;
        if (heap_.size() < wanted_) {
            heap_.push_back(candidate);
            std::push_heap(heap_.begin(), heap_.end());
        } else if (candidate < heap_.front()) {
            std::pop_heap(heap_.begin(), heap_.end());
            heap_.back() = candidate;
            std::push_heap(heap_.begin(), heap_.end());
        }
    }

    /// Best first, ties in enumeration order.
    std::vector<PerceptualCandidate> takeSorted()
    {
        std::sort_heap(heap_.begin(), heap_.end());
        return std::move(heap_);
    }

private:
    std::size_t wanted_;
    std::vector<PerceptualCandidate> heap_;
};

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
