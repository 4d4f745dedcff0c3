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

/// The squared RGB distance between two colours (anything with `red`,
/// `green` and `blue`), exactly, for any int32 components: each squared
/// difference is below 2^63 when one side lies in 0–255, and three of them
/// stay below 2^64.
template <typename A, typename B>
constexpr uint64_t squaredDistance(const A& a, const B& b)
{
    return squaredDifference(a.red, b.red) + squaredDifference(a.green, b.green) + squaredDifference(a.blue, b.blue);
}

/// The same for two colours inside the cube, where it fits in 18 bits: int32
/// arithmetic, which the vectoriser widens into lanes.
template <typename A, typename B>
constexpr int32_t squaredDistanceInCube(const A& a, const B& b)
{
    const int32_t dr = int32_t {a.red} - int32_t {b.red};
    const int32_t dg = int32_t {a.green} - int32_t {b.green};
    const int32_t db = int32_t {a.blue} - int32_t {b.blue};
    return dr * dr + dg * dg + db * db;
}

} // namespace tintaro::naming
