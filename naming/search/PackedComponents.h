#pragma once

// The table's components in enumeration order, one array per component, for
// passes over the whole table. Padded to a whole number of blocks with a far
// sentinel colour that no query in 0–255 can find nearest.

#include "naming/search/Candidate.h"
#include "naming/text/ColourText.h"

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace tintaro::naming {

class PackedComponents {
public:
    /// Entries a block pass looks at between two comparisons with the best so far.
    static constexpr std::size_t kBlock = 64;
    /// Far outside the cube, yet 3 * kSentinel^2 still fits in int32.
    static constexpr int16_t kSentinel = 20000;

    PackedComponents() = default;
    /// `componentsOf(i)` gives entry i's components, each in 0–255 as every
    /// well-formed colour text reads.
    template <typename ComponentsOf>
    PackedComponents(std::size_t count, const ComponentsOf& componentsOf);
    explicit PackedComponents(std::span<const Components> components)
        : PackedComponents(components.size(), [components](std::size_t i) { return components[i]; })
    {
    }

    std::size_t count() const { return count_; }
    std::size_t paddedCount() const { return red_.size(); }
    const int16_t* red() const { return red_.data(); }
    const int16_t* green() const { return green_.data(); }
    const int16_t* blue() const { return blue_.data(); }
    std::size_t memoryBytes() const
    {
        return (red_.capacity() + green_.capacity() + blue_.capacity()) * sizeof(int16_t);
    }
    Components at(std::size_t i) const { return {red_[i], green_[i], blue_[i]}; }

private:
    std::size_t count_ = 0;
    std::vector<int16_t> red_, green_, blue_;
};

template <typename ComponentsOf>
PackedComponents::PackedComponents(std::size_t count, const ComponentsOf& componentsOf)
    : count_(count)
{
    const std::size_t padded = (count + kBlock - 1) / kBlock * kBlock;
    red_.assign(padded, kSentinel);
    green_.assign(padded, kSentinel);
    blue_.assign(padded, kSentinel);
    for (std::size_t i = 0; i < count; ++i) {
        const Components c = componentsOf(i);
        assert(inCube(c.red, c.green, c.blue));
        red_[i] = static_cast<int16_t>(c.red);
        green_[i] = static_cast<int16_t>(c.green);
        blue_[i] = static_cast<int16_t>(c.blue);
    }
}

} // namespace tintaro::naming
