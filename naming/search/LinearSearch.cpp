#include "naming/search/LinearSearch.h"

#include "naming/search/ProcessorFeatures.h"

#include <algorithm>
#include <climits>

namespace tintaro::naming {
namespace {


// Tables of up to 2^14 entries: a distance in the cube needs 18 bits, so the
// distance above the index makes one 32-bit key whose minimum is at once the
// nearest entry and, among equally near ones, the earliest. The sentinel's
// far distance is clamped to the largest 18-bit value, which no entry in the
// cube reaches. One pass of minima, nothing to search afterwards.
constexpr int kIndexBits = 14;
constexpr uint32_t kFarthestKeyDistance = (uint32_t {1} << (32 - kIndexBits)) - 1;
static_assert(3 * 255 * 255 < kFarthestKeyDistance);

// The pass stops at the first whole step of 16 entries past the last entry
// (the padding up to a whole block holds only the sentinel): 144 entries for
// the shipped 140, not 192.
constexpr uint32_t kKeyStep = 16;
static_assert(PackedComponents::kBlock % kKeyStep == 0);

[[gnu::always_inline]] inline Candidate keyPass(const int16_t* red, const int16_t* green, const int16_t* blue,
    std::size_t count, int32_t qr, int32_t qg, int32_t qb)
{
    const auto steps = static_cast<uint32_t>((count + kKeyStep - 1) / kKeyStep);
    uint32_t least = UINT32_MAX;
    for (uint32_t step = 0; step < steps; ++step) {
        // A fixed trip count lets the compiler vectorise and unroll this whole;
        // indices in 32 bits keep every lane 32 bits wide.
        const uint32_t first = step * kKeyStep;
        uint32_t stepLeast = UINT32_MAX;
        const int16_t* r = red + first;
        const int16_t* g = green + first;
        const int16_t* b = blue + first;
        for (uint32_t j = 0; j < kKeyStep; ++j) {
            // squaredDistanceInCube, spelt out on pointers to this step: an
            // index that could wrap (first + j in 32 bits) keeps the
            // vectoriser from widening the loop.
            const int32_t dr = r[j] - qr, dg = g[j] - qg, db = b[j] - qb;
            const auto d = static_cast<uint32_t>(dr * dr + dg * dg + db * db);
            stepLeast = std::min(stepLeast, std::min(d, kFarthestKeyDistance) << kIndexBits | (first + j));
        }
        least = std::min(least, stepLeast);
    }
    return {least >> kIndexBits, least & ((uint32_t {1} << kIndexBits) - 1)};
}

using KeyPass = Candidate (*)(const int16_t*, const int16_t*, const int16_t*, std::size_t, int32_t, int32_t, int32_t);

Candidate plainKeyPass(const int16_t* red, const int16_t* green, const int16_t* blue, std::size_t count,
    int32_t qr, int32_t qg, int32_t qb)
{
    return keyPass(red, green, blue, count, qr, qg, qb);
}

#if defined(__x86_64__) && defined(__GNUC__)
// Unsigned 32-bit minima come in vector lanes only from SSE4.1 on, so the
// pass is also built for AVX2 and chosen on its first use.
[[gnu::target("avx2")]] Candidate wideKeyPass(const int16_t* red, const int16_t* green, const int16_t* blue,
    std::size_t count, int32_t qr, int32_t qg, int32_t qb)
{
    return keyPass(red, green, blue, count, qr, qg, qb);
}

KeyPass chosenKeyPass()
{
    static const KeyPass chosen = processorHasAvx2() ? wideKeyPass : plainKeyPass;
    return chosen;
}
#else
KeyPass chosenKeyPass() { return plainKeyPass; }
#endif

// Any int32 query.
uint64_t squaredDistanceAnywhere(const PackedComponents& packed, std::size_t i, Components query)
{
    return squaredDistance(packed.at(i), query);
}

Candidate nearestAnywhere(const PackedComponents& packed, Components query)
{
    Candidate best;
    for (std::size_t i = 0; i < packed.count(); ++i) {
        const uint64_t d = squaredDistanceAnywhere(packed, i, query);
        if (d < best.squaredDistance || best.index == UINT32_MAX)
            best = {d, static_cast<uint32_t>(i)};
    }
    return best;
}

} // namespace

Candidate nearestByLinearPass(const PackedComponents& packed, Components query)
{
    if (packed.count() == 0)
        return {};
    if (inCube(query.red, query.green, query.blue) && packed.paddedCount() <= (std::size_t {1} << kIndexBits))
        return chosenKeyPass()(packed.red(), packed.green(), packed.blue(), packed.count(), query.red,
            query.green, query.blue);
    return nearestAnywhere(packed, query);
}

void rankByLinearPass(const PackedComponents& packed, Components query, NearestSet& nearest)
{
    for (std::size_t i = 0; i < packed.count(); ++i) {
        const uint64_t d = squaredDistanceAnywhere(packed, i, query);
        if (d <= nearest.bound())
            nearest.offer({d, static_cast<uint32_t>(i)});
    }
}

} // namespace tintaro::naming
