#pragma once

// An entry of the table as a search result: where it sits in enumeration
// order and how far it is from the query.

#include <cstdint>

namespace tintaro::naming {

struct Candidate {
    uint64_t squaredDistance = UINT64_MAX;
    uint32_t index = UINT32_MAX;

    /// Nearer first; at equal distance the earlier entry first.
    friend bool operator<(const Candidate& a, const Candidate& b)
    {
        return a.squaredDistance != b.squaredDistance ? a.squaredDistance < b.squaredDistance
                                                      : a.index < b.index;
    }
    friend bool operator==(const Candidate&, const Candidate&) = default;
};

/// True when every component lies in 0–255, where int32 distances cannot overflow.
constexpr bool inCube(int32_t red, int32_t green, int32_t blue)
{
    return static_cast<uint32_t>(red) <= 255 && static_cast<uint32_t>(green) <= 255
        && static_cast<uint32_t>(blue) <= 255;
}

/// The square of a difference of any two int32 values, exactly.
constexpr uint64_t squaredDifference(int32_t a, int32_t b)
{
    const int64_t d = static_cast<int64_t>(a) - static_cast<int64_t>(b);
    const uint64_t magnitude = static_cast<uint64_t>(d < 0 ? -d : d);
    return magnitude * magnitude;
}

} // namespace tintaro::naming
