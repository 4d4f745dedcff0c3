#include "naming/NameLookup.h"

#include <bit>
#include <functional>

namespace tintaro::naming {

NameLookup::NameLookup(std::size_t capacity)
{
    // At most three quarters full keeps probes short and always ends them.
    const std::size_t wanted = capacity + capacity / 3 + 1;
    const std::size_t size = std::bit_ceil(wanted < 8 ? std::size_t {8} : wanted);
    slots_.resize(size);
    mask_ = size - 1;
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
    while (slots_[slot].index != kEmpty)
        slot = (slot + 1) & mask_;
    slots_[slot] = Slot {tagOf(hash), index};
}

} // namespace tintaro::naming
