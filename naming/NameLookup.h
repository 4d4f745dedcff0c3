#pragma once

// Exact look-up of a colour name among a table's entries: an open-addressing
// hash of entry indices, prepared once when the table is built. Kept rather
// than std::unordered_set with a transparent hash (the same indices, found by
// name): building takes a quarter of the set's time or less, and a look-up
// 55-80 % of it (bench/naming/NameLookupBench.cpp).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tintaro::naming {

class NameLookup {
public:
    NameLookup() = default;
    /// Room for `capacity` names without rehashing.
    explicit NameLookup(std::size_t capacity);

    static uint64_t hashOf(std::string_view name);

    /// The index added for `name`, if any; `nameAt(i)` gives the name of index i.
    template <typename NameAt>
    std::optional<uint32_t> find(std::string_view name, uint64_t hash, const NameAt& nameAt) const;

    /// Adds an index whose name is not yet present.
    void add(uint64_t hash, uint32_t index);

    std::size_t memoryBytes() const { return slots_.capacity() * sizeof(Slot); }

private:
    struct Slot {
        uint32_t tag = 0;
        uint32_t index = kEmpty;
    };
    static constexpr uint32_t kEmpty = UINT32_MAX;

    std::size_t firstSlot(uint64_t hash) const { return static_cast<std::size_t>(hash) & mask_; }
    static uint32_t tagOf(uint64_t hash) { return static_cast<uint32_t>(hash >> 32); }

    std::vector<Slot> slots_;
    std::size_t mask_ = 0;
};

template <typename NameAt>
std::optional<uint32_t> NameLookup::find(std::string_view name, uint64_t hash, const NameAt& nameAt) const
{
    if (slots_.empty())
        return std::nullopt;
    const uint32_t tag = tagOf(hash);
    // The table is never more than three quarters full, so an empty slot ends every probe.
    for (std::size_t slot = firstSlot(hash);; slot = (slot + 1) & mask_) {
        const Slot& s = slots_[slot];
        if (s.index == kEmpty)
            return std::nullopt;
        if (s.tag == tag && std::string_view(nameAt(s.index)) == name)
            return s.index;
    }
}

} // namespace tintaro::naming
