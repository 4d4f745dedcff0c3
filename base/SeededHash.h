#pragma once

// The hash of everything keyed by data from outside: names and texts read
// from files anyone may replace, and the numbers (colours, places) drawn
// from them. Keyed by a seed drawn once per process, so that keys chosen to
// share a slot or a bucket under one seed are spread under another, and no
// look-up grows with the keys that came before. Nothing visible may depend
// on the order this hash puts keys in: the seed changes it at every run.
//
// Text is read eight bytes a step, the last step overlapping the one before,
// and short texts in one or two overlapping reads: names are mostly under
// twenty bytes, where std::hash's general loop took a fifth of loading a
// table (bench/naming/NameLookupBench.cpp).

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace tintaro::base {

namespace seededHashing {

template <typename Word>
inline uint64_t wordAt(const char* bytes)
{
    Word word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

// The high and low halves of the full product folded together: every bit of
// each factor reaches every bit of the result, and no XOR difference of the
// inputs passes through unchanged (as it did through a multiply-and-shift
// fold, whose top-bit differences made names collide under every seed).
__extension__ using Wide = unsigned __int128;

inline uint64_t mixed(uint64_t a, uint64_t b)
{
    const Wide product = static_cast<Wide>(a) * b;
    return static_cast<uint64_t>(product) ^ static_cast<uint64_t>(product >> 64);
}

constexpr uint64_t kSpread = 0xa0761d6478bd642fULL;
constexpr uint64_t kOther = 0xe7037ed1a0b428dbULL;

uint64_t drawnSeed();

} // namespace seededHashing

/// Drawn from the system's random source on first use.
inline uint64_t processHashSeed()
{
    static const uint64_t seed = seededHashing::drawnSeed();
    return seed;
}

/// The hash of `bytes` under `seed` (tests craft collisions for a seed of their own).
inline uint64_t seededHash(std::string_view bytes, uint64_t seed)
{
    using namespace seededHashing;
    const char* data = bytes.data();
    const std::size_t size = bytes.size();
    const uint64_t key = seed ^ kSpread;
    uint64_t h = key + size;
    if (size >= 8) {
        for (std::size_t at = 0; at + 8 < size; at += 8)
            h = mixed(wordAt<uint64_t>(data + at) ^ key, h ^ kOther);
        h = mixed(wordAt<uint64_t>(data + size - 8) ^ key, h ^ kOther);
    } else if (size >= 4) {
        h = mixed((wordAt<uint32_t>(data) << 32 | wordAt<uint32_t>(data + size - 4)) ^ key, h ^ kOther);
    } else if (size > 0) {
        const auto byte = [data](std::size_t at) { return uint64_t {static_cast<unsigned char>(data[at])}; };
        h = mixed((byte(0) << 16 | byte(size / 2) << 8 | byte(size - 1)) ^ key, h ^ kOther);
    }
    // Once more, so that the low bits (a slot) and the high bits (a tag) both vary.
    return mixed(h ^ kSpread, key ^ kOther);
}

/// The hash of `bytes` under this process's seed.
inline uint64_t seededHash(std::string_view bytes)
{
    return seededHash(bytes, processHashSeed());
}

/// The hash of a number drawn from outside data (a colour, a place), under
/// this process's seed: every bit of it reaches the low bits and the high.
inline uint64_t seededHashOfNumber(uint64_t value)
{
    using namespace seededHashing;
    const uint64_t key = processHashSeed() ^ kSpread;
    return mixed(mixed(value ^ key, kOther) ^ key, kSpread);
}

/// The hash functor of every map and set keyed by outside text: transparent,
/// so a std::string key is found by a std::string_view without a copy.
struct SeededTextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return seededHash(text); }
};

} // namespace tintaro::base
