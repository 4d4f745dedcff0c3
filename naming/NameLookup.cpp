#include "naming/NameLookup.h"
#include "base/FreshMemory.h"

#include <bit>
#include <cstring>

namespace tintaro::naming {

std::size_t NameLookup::slotsFor(std::size_t capacity)
{
    // At most three quarters full keeps probes short and always ends them.
    const std::size_t wanted = capacity + capacity / 3 + 1;
    return wanted < 8 ? std::size_t {8} : wanted;
}

NameLookup::NameLookup(std::size_t capacity)
{
    const std::size_t size = slotsFor(capacity);
    // Zero-filled at once: the pages are made in one call, not one fault each.
    slots_.reserve(size);
    platform::prepareFreshMemory(slots_.data(), size * sizeof(uint32_t));
    slots_.resize(size);
    // Indices below `capacity`, stored plus one: no index reaches `size`.
    indexBits_ = std::bit_width(size);
    indexMask_ = indexBits_ >= 32 ? UINT32_MAX : (uint32_t {1} << indexBits_) - 1;
}

namespace {

template <typename Word>
uint64_t wordAt(const char* bytes)
{
    Word word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

// One word folded into the hash: a multiplication spreads each bit upward,
// the shift brings the high bits back down.
uint64_t fold(uint64_t hash, uint64_t word)
{
    hash = (hash ^ word) * 0x9fb21c651e98df25ULL;
    return hash ^ (hash >> 29);
}

} // namespace

uint64_t NameLookup::hashOf(std::string_view name)
{
    // Eight bytes a step, the last step overlapping the one before, and short
    // names in one or two overlapping reads: names are mostly under twenty
    // bytes, where std::hash's general loop took a fifth of loading a table.
    const char* bytes = name.data();
    const std::size_t size = name.size();
    uint64_t h = 0x243f6a8885a308d3ULL ^ size;
    if (size >= 8) {
        for (std::size_t at = 0; at + 8 < size; at += 8)
            h = fold(h, wordAt<uint64_t>(bytes + at));
        h = fold(h, wordAt<uint64_t>(bytes + size - 8));
    } else if (size >= 4) {
        h = fold(h, wordAt<uint32_t>(bytes) << 32 | wordAt<uint32_t>(bytes + size - 4));
    } else if (size > 0) {
        const auto byte = [bytes](std::size_t at) { return uint64_t {static_cast<unsigned char>(bytes[at])}; };
        h = fold(h, byte(0) << 16 | byte(size / 2) << 8 | byte(size - 1));
    }
    // Mix so that the low bits (the slot) and the high bits (the tag) both vary.
    uint64_t x = h ^ (h >> 33);
    x *= 0xff51afd7ed558ccdULL;
    x ^= x >> 33;
    return x;
}

void NameLookup::add(uint64_t hash, uint32_t index)
{
    std::size_t slot = firstSlot(hash);
    while (slots_[slot] != 0)
        slot = nextSlot(slot);
    slots_[slot] = tagOf(hash) | (index + 1);
}

} // namespace tintaro::naming
