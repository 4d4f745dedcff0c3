#include "naming/NameLookup.h"

#include <bit>
#include <functional>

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
    slots_.resize(size);
    // Indices below `capacity`, stored plus one: no index reaches `size`.
    indexBits_ = std::bit_width(size);
    indexMask_ = indexBits_ >= 32 ? UINT32_MAX : (uint32_t {1} << indexBits_) - 1;
}

uint64_t NameLookup::hashOf(std::string_view name)
{
    const uint64_t h = std::hash<std::string_view> {}(name);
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
