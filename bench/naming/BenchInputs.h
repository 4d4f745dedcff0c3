#pragma once

// What the naming benchmarks share: the shipped table's entries and one
// stream of random queries.

#include "naming/text/ColourText.h"

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace tintaro::naming::bench {

using Pairs = std::vector<std::pair<std::string, std::string>>;

/// The entries of resources/colors.plist. Our own file, with one <key> and
/// one <string> per entry: a pattern is enough.
inline Pairs shippedEntries()
{
    std::ifstream file(TINTARO_SOURCE_DIR "/resources/colors.plist");
    std::stringstream text;
    text << file.rdbuf();
    const std::string plist = text.str();
    const std::regex entry(R"(<key>([^<]*)</key>\s*<string>([^<]*)</string>)");
    Pairs entries;
    for (auto it = std::sregex_iterator(plist.begin(), plist.end(), entry); it != std::sregex_iterator(); ++it)
        entries.emplace_back((*it)[1], (*it)[2]);
    return entries;
}

/// Every search and the floor read the same stream of independent random
/// colours, in order: 2^21 of them (24 MiB), far more than the caches hold,
/// so no case gets to answer the same few queries from cache again and
/// again. Reading the stream costs the same in every case.
constexpr std::size_t kQueryCount = std::size_t {1} << 21;
constexpr std::size_t kQueryMask = kQueryCount - 1;

inline const std::vector<Components>& queries()
{
    static const std::vector<Components> made = [] {
        std::mt19937 random(4242);
        std::uniform_int_distribution<int32_t> component(0, 255);
        std::vector<Components> q(kQueryCount);
        for (Components& c : q)
            c = {component(random), component(random), component(random)};
        return q;
    }();
    return made;
}

} // namespace tintaro::naming::bench
