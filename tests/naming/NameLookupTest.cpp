// The name look-up against names chosen to collide: names made to share one
// slot under one seed, and names that shared one whole hash under every seed
// of the multiply-and-shift fold the hash once used. Under this process's
// seed each set must spread out, and every name must still be found.

#include "naming/table/ColourTable.h"
#include "naming/table/NameLookup.h"
#include "base/SeededHash.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace tintaro::naming {
namespace {

constexpr uint64_t kCraftingSeed = 0x5eed;

// Names whose hash under `seed` picks the first slot of a look-up made for
// `count` names: tried one after another, kept when they hit it.
std::vector<std::string> namesSharingTheFirstSlot(std::size_t count, uint64_t seed)
{
    const std::size_t slots = NameLookup::slotsFor(count);
    std::vector<std::string> names;
    for (uint64_t i = 0; names.size() < count; ++i) {
        std::string name = "name " + std::to_string(i);
        if ((base::seededHash(name, seed) & UINT32_MAX) * slots >> 32 == 0)
            names.push_back(std::move(name));
    }
    return names;
}

// 2^pairs names of `pairs` pairs of words: each pair is (x, y) or
// (x ^ 2^63, y ^ (2^63 | 2^34)). The old fold, y = (h ^ word) * odd and
// h = y ^ (y >> 29), turns the first difference into exactly the second, so
// every such name left it in the same state whatever the seed it began from.
std::vector<std::string> namesOfCancellingPairs(int pairs)
{
    std::vector<std::string> names;
    for (uint32_t choice = 0; choice < (uint32_t {1} << pairs); ++choice) {
        std::string name;
        for (int pair = 0; pair < pairs; ++pair) {
            uint64_t x = 0x6f6c6f7572203a29ULL + static_cast<uint64_t>(pair);
            uint64_t y = 0x7465787420212021ULL;
            if ((choice >> pair) & 1) {
                x ^= uint64_t {1} << 63;
                y ^= uint64_t {1} << 63 | uint64_t {1} << 34;
            }
            char words[16];
            std::memcpy(words, &x, 8);
            std::memcpy(words + 8, &y, 8);
            name.append(words, 16);
        }
        names.push_back(std::move(name));
    }
    return names;
}

NameLookup lookupOf(const std::vector<std::string>& names, uint64_t seed)
{
    NameLookup lookup(names.size());
    for (std::size_t i = 0; i < names.size(); ++i)
        lookup.add(base::seededHash(names[i], seed), static_cast<uint32_t>(i));
    return lookup;
}

TEST(NameLookupTest, NamesCraftedForOneSeedShareASlotOnlyUnderIt)
{
    const std::vector<std::string> names = namesSharingTheFirstSlot(2000, kCraftingSeed);
    // The crafting works: under its seed every name probes past all the earlier ones.
    EXPECT_EQ(lookupOf(names, kCraftingSeed).longestRun(), names.size());

    ASSERT_NE(base::processHashSeed(), kCraftingSeed);
    const NameLookup lookup = lookupOf(names, base::processHashSeed());
    // Random hashes in a look-up at most three quarters full leave runs of a few dozen.
    EXPECT_LT(lookup.longestRun(), 200u);
    const auto nameAt = [&names](uint32_t i) -> std::string_view { return names[i]; };
    for (std::size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(lookup.find(names[i], NameLookup::hashOf(names[i]), nameAt), i);
    EXPECT_FALSE(lookup.find("name absent", NameLookup::hashOf("name absent"), nameAt));
}

TEST(NameLookupTest, NamesThatCollidedUnderEverySeedSpreadOut)
{
    const std::vector<std::string> names = namesOfCancellingPairs(11);
    for (const uint64_t seed : {base::processHashSeed(), kCraftingSeed, uint64_t {0}})
        EXPECT_LT(lookupOf(names, seed).longestRun(), 200u) << "seed " << seed;
}

TEST(NameLookupTest, TableOfCraftedNamesFindsEveryNameAndKeepsItsOrder)
{
    // Made for the process's own seed and a builder told how many come, so
    // that every name does share the first slot: the look-up must stay exact.
    const std::vector<std::string> names = namesSharingTheFirstSlot(1500, base::processHashSeed());
    ColourTableBuilder builder(names.size());
    for (std::size_t i = 0; i < names.size(); ++i)
        ASSERT_TRUE(builder.add(names[i], i % 2 ? "#ff8000" : "#000080"));
    builder.add(names[7], "#123456");  // given again: its first place, its last text
    const ColourTable table = builder.build();
    ASSERT_EQ(table.count(), static_cast<int32_t>(names.size()));
    for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(table.entries()[i].name(), names[i]);
        const ColourTable::Entry* found = table.find(names[i]);
        ASSERT_NE(found, nullptr) << i;
        EXPECT_EQ(found, &table.entries()[i]);
    }
    EXPECT_EQ(table.objectForKey(names[7]), "#123456");
    EXPECT_EQ(table.find("name absent"), nullptr);
}

} // namespace
} // namespace tintaro::naming
