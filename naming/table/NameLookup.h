#pragma once

// Exact look-up of a colour name among a table's entries: an open-addressing
// hash of entry indices, prepared once when the table is built. Kept rather
// than std::unordered_set with a transparent hash (the same indices, found by
// name): building takes a quarter of the set's time or less, and a look-up
// 55-80 % of it (bench/naming/NameLookupBench.cpp).
//
// Names come from files anyone may replace, so the hash is keyed by a seed
// drawn once per process: names chosen to share a slot under one seed are
// spread under another, and no probe grows with the names that came before.
// Nothing is ever listed in slot order, so the seed changes no output.

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tintaro::naming {

class NameLookup {
public:
    NameLookup() = default;
    /// Room for `capacity` names without rehashing.
    explicit NameLookup(std::size_t capacity);

    /// The hash under this process's seed.
    static uint64_t hashOf(std::string_view name) { return hashWithSeed(name, processSeed()); }
    /// The same hash under another seed (for tests that craft collisions).
    static uint64_t hashWithSeed(std::string_view name, uint64_t seed);
    /// Drawn from the system's random source on first use.
    static uint64_t processSeed()
    {
        static const uint64_t seed = drawnSeed();
        return seed;
    }

    /// The index added for `name`, if any; `nameAt(i)` gives the name of index i.
    template <typename NameAt>
    std::optional<uint32_t> find(std::string_view name, uint64_t hash, const NameAt& nameAt) const;

    /// What `find` gives, and the slot where the probe ended: where the name
    /// would go when it is absent.
    template <typename NameAt>
    std::pair<std::optional<uint32_t>, std::size_t> probe(std::string_view name, uint64_t hash, const NameAt& nameAt) const;

    /// Adds an index whose name is not yet present.
    void add(uint64_t hash, uint32_t index);
    /// The same, in the slot a `probe` for its name just gave (nothing added since).
    void addAt(std::size_t slot, uint64_t hash, uint32_t index) { slots_[slot] = tagOf(hash) | (index + 1); }

    /// The slots a look-up made for `capacity` names has.
    static std::size_t slotsFor(std::size_t capacity);
    std::size_t slotCount() const { return slots_.size(); }

    std::size_t memoryBytes() const { return slots_.capacity() * sizeof(uint32_t); }
    /// The longest run of filled slots: what the slowest probe may walk.
    std::size_t longestRun() const;

private:
    static uint64_t drawnSeed();

    // A slot is 0 when empty, else (tag << indexBits_) | (index + 1): the
    // bits an index of this capacity leaves free hold some of the hash, so
    // most probes that meet another name end without comparing it.
    // The slot count need not be a power of two: the low half of the hash
    // scaled to it.
    std::size_t firstSlot(uint64_t hash) const
    {
        return static_cast<std::size_t>((hash & UINT32_MAX) * slots_.size() >> 32);
    }
    std::size_t nextSlot(std::size_t slot) const { return slot + 1 == slots_.size() ? 0 : slot + 1; }
    uint32_t tagOf(uint64_t hash) const
    {
        return indexBits_ >= 32 ? 0 : static_cast<uint32_t>(hash >> 32) >> indexBits_ << indexBits_;
    }

    std::vector<uint32_t> slots_;
    int indexBits_ = 32;
    uint32_t indexMask_ = UINT32_MAX;
};

namespace nameHashing {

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

} // namespace nameHashing

inline uint64_t NameLookup::hashWithSeed(std::string_view name, uint64_t seed)
{
    using namespace nameHashing;
    // Eight bytes a step, the last step overlapping the one before, and short
    // names in one or two overlapping reads: names are mostly under twenty
    // bytes, where std::hash's general loop took a fifth of loading a table.
    const char* bytes = name.data();
    const std::size_t size = name.size();
    const uint64_t key = seed ^ kSpread;
    uint64_t h = key + size;
    if (size >= 8) {
        for (std::size_t at = 0; at + 8 < size; at += 8)
            h = mixed(wordAt<uint64_t>(bytes + at) ^ key, h ^ kOther);
        h = mixed(wordAt<uint64_t>(bytes + size - 8) ^ key, h ^ kOther);
    } else if (size >= 4) {
        h = mixed((wordAt<uint32_t>(bytes) << 32 | wordAt<uint32_t>(bytes + size - 4)) ^ key, h ^ kOther);
    } else if (size > 0) {
        const auto byte = [bytes](std::size_t at) { return uint64_t {static_cast<unsigned char>(bytes[at])}; };
        h = mixed((byte(0) << 16 | byte(size / 2) << 8 | byte(size - 1)) ^ key, h ^ kOther);
    }
    // Once more, so that the low bits (the slot) and the high bits (the tag) both vary.
    return mixed(h ^ kSpread, key ^ kOther);
}

template <typename NameAt>
std::optional<uint32_t> NameLookup::find(std::string_view name, uint64_t hash, const NameAt& nameAt) const
{
    return probe(name, hash, nameAt).first;
}

template <typename NameAt>
std::pair<std::optional<uint32_t>, std::size_t> NameLookup::probe(
    std::string_view name, uint64_t hash, const NameAt& nameAt) const
{
    if (slots_.empty())
        return {std::nullopt, 0};
    const uint32_t tag = tagOf(hash);
    // The table is never more than three quarters full, so an empty slot ends every probe.
    for (std::size_t slot = firstSlot(hash);; slot = nextSlot(slot)) {
        const uint32_t s = slots_[slot];
        if (s == 0)
            return {std::nullopt, slot};
        if ((s & ~indexMask_) == tag) {
            const uint32_t index = (s & indexMask_) - 1;
            if (std::string_view(nameAt(index)) == name)
                return {index, slot};
        }
    }
}

} // namespace tintaro::naming
