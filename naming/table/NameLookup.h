#pragma once

// Exact look-up of a colour name among a table's entries: an open-addressing
// hash of entry indices, prepared once when the table is built. Kept rather
// than std::unordered_set with a transparent hash (the same indices, found by
// name): building takes a quarter of the set's time or less, and a look-up
// 55-80 % of it (bench/naming/NameLookupBench.cpp).
//
// Names come from files anyone may replace, so the hash is the one keyed by
// a seed drawn once per process (base/SeededHash.h): names chosen to share a
// slot under one seed are spread under another, and no probe grows with the
// names that came before. Nothing is ever listed in slot order, so the seed
// changes no output.

#include "base/SeededHash.h"

#include <cstdint>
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

    /// The hash a look-up is keyed by: the seeded hash of outside text.
    static uint64_t hashOf(std::string_view name) { return base::seededHash(name); }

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
