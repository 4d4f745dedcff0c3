#pragma once

// Tables for the naming tests: random colours with a fixed seed, optionally
// drawn from a small palette so that many entries share a colour.

#include "naming/table/ColourTable.h"
#include "naming/text/ColourText.h"

#include <cstddef>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace tintaro::naming::testing {

/// `count` colours; with a palette size, drawn from that many random colours.
inline std::vector<Components> randomColours(std::size_t count, std::mt19937& random, std::size_t paletteSize = 0)
{
    std::uniform_int_distribution<int32_t> component(0, 255);
    const auto anyColour = [&] { return Components {component(random), component(random), component(random)}; };
    std::vector<Components> palette(paletteSize);
    for (Components& c : palette)
        c = anyColour();
    std::uniform_int_distribution<std::size_t> pick(0, paletteSize == 0 ? 0 : paletteSize - 1);
    std::vector<Components> colours(count);
    for (Components& c : colours)
        c = paletteSize == 0 ? anyColour() : palette[pick(random)];
    return colours;
}

/// Colours on the lattice of multiples of `step`: distances to the points
/// midway between lattice points tie often.
inline std::vector<Components> latticeColours(std::size_t count, std::mt19937& random, int32_t step)
{
    std::uniform_int_distribution<int32_t> point(0, 255 / step);
    std::vector<Components> colours(count);
    for (Components& c : colours)
        c = {point(random) * step, point(random) * step, point(random) * step};
    return colours;
}

/// A table naming each colour "c<index>", in the given order.
inline ColourTable tableOf(const std::vector<Components>& colours)
{
    std::vector<std::pair<std::string, std::string>> entries;
    entries.reserve(colours.size());
    for (std::size_t i = 0; i < colours.size(); ++i)
        entries.emplace_back("c" + std::to_string(i), writeColourText(colours[i].red, colours[i].green, colours[i].blue));
    return ColourTable::fromEntries(std::move(entries));
}

inline std::string describe(Components c)
{
    return "(" + std::to_string(c.red) + ", " + std::to_string(c.green) + ", " + std::to_string(c.blue) + ")";
}

} // namespace tintaro::naming::testing
