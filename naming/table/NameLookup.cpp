#include "naming/table/NameLookup.h"
#include "base/FreshMemory.h"

#include <algorithm>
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
    base::prepareFreshMemory(slots_.data(), size * sizeof(uint32_t));
    slots_.resize(size);
    // Indices below `capacity`, stored plus one: no index reaches `size`.
    indexBits_ = std::bit_width(size);
    indexMask_ = indexBits_ >= 32 ? UINT32_MAX : (uint32_t {1} << indexBits_) - 1;
}

std::size_t NameLookup::longestRun() const
{
    std::size_t longest = 0, run = 0;
    // Twice round, for the run that wraps past the last slot.
    for (std::size_t k = 0; k < 2 * slots_.size(); ++k) {
        run = slots_[k % slots_.size()] != 0 ? run + 1 : 0;
        longest = std::max(longest, std::min(run, slots_.size()));
    }
    return longest;
}

void NameLookup::add(uint64_t hash, uint32_t index)
{
    std::size_t slot = firstSlot(hash);
    while (slots_[slot] != 0)
        slot = nextSlot(slot);
    slots_[slot] = tagOf(hash) | (index + 1);
}

} // namespace tintaro::naming
