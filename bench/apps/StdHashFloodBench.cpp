// Names chosen so that std::hash gives every one of them the same value,
// against random names of the same shape, in the two places that keyed maps
// by outside names with it: the case-folded names a reader that ignores case
// looks names up in, and the keys of a property-list dictionary. Under one
// hash value a chained map walks every earlier name at each insert, and an
// open-addressing one every earlier slot: loading grew with the square of
// the names. Under the seeded hash both sets cost the same.
//
// The crafted names are sixteen bytes of lowercase printable ASCII, so case
// folding leaves them as they are and XML needs no escape for them. libstdc++
// hashes eight-byte words with steps that can all be undone: the first word
// is chosen, the second is what brings the state to one fixed value, and a
// name is kept when that second word is printable too (one try in 36,000).

#include "apps/common/ColourInput.h"
#include "naming/table/ColourTable.h"
#include "platform/plist/PropertyList.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr uint64_t kMul = 0xc6a4a7935bd1e995ULL;  // libstdc++'s _Hash_bytes
constexpr uint64_t kStdSeed = 0xc70f6907ULL;

constexpr uint64_t inverseOf(uint64_t odd)
{
    uint64_t inverse = odd;  // right in the lowest 3 bits; each step doubles them
    for (int step = 0; step < 5; ++step)
        inverse *= 2 - odd * inverse;
    return inverse;
}

constexpr uint64_t shiftMix(uint64_t v) { return v ^ (v >> 47); }  // its own inverse

uint64_t wordData(uint64_t word) { return shiftMix(word * kMul) * kMul; }
uint64_t wordOfData(uint64_t data) { return shiftMix(data * inverseOf(kMul)) * inverseOf(kMul); }

bool allowed(unsigned char c) { return c > ' ' && c < 0x7f && !(c >= 'A' && c <= 'Z') && c != '<' && c != '&' && c != '>'; }

bool printable(uint64_t word)
{
    for (int i = 0; i < 8; ++i)
        if (!allowed(static_cast<unsigned char>(word >> (8 * i))))
            return false;
    return true;
}

uint64_t randomPrintableWord(std::mt19937_64& random)
{
    uint64_t word = 0;
    for (int i = 0; i < 8; ++i) {
        unsigned char c;
        do
            c = static_cast<unsigned char>(' ' + 1 + random() % 94);
        while (!allowed(c));
        word |= uint64_t {c} << (8 * i);
    }
    return word;
}

std::string nameOf(uint64_t first, uint64_t second)
{
    std::string name(16, '\0');
    std::memcpy(name.data(), &first, 8);
    std::memcpy(name.data() + 8, &second, 8);
    return name;
}

/// `count` names sharing one std::hash value.
const std::vector<std::string>& craftedNames(std::size_t count)
{
    // Kept, and grown from where it stopped, for the larger counts.
    static std::vector<std::string> names;
    static std::mt19937_64 random(7);
    const uint64_t start = kStdSeed ^ (16 * kMul);
    const uint64_t wanted = 0x243f6a8885a308d3ULL * inverseOf(kMul);  // the state before the last multiply
    while (names.size() < count) {
        const uint64_t first = randomPrintableWord(random);
        const uint64_t second = wordOfData(wanted ^ ((start ^ wordData(first)) * kMul));
        if (printable(second))
            names.push_back(nameOf(first, second));
    }
    return names;
}

const std::vector<std::string>& randomNames(std::size_t count)
{
    static std::vector<std::string> names;
    static std::mt19937_64 random(11);
    while (names.size() < count)
        names.push_back(nameOf(randomPrintableWord(random), randomPrintableWord(random)));
    return names;
}

bool shareOneStdHash(const std::vector<std::string>& names, std::size_t count)
{
    const std::hash<std::string_view> hash;
    for (std::size_t i = 1; i < count; ++i)
        if (hash(names[i]) != hash(names[0]))
            return false;
    return true;
}

tintaro::naming::ColourTable tableOf(const std::vector<std::string>& names, std::size_t count)
{
    tintaro::naming::ColourTableBuilder builder(count);
    for (std::size_t i = 0; i < count; ++i)
        builder.add(names[i], "#ff8000");
    return builder.build();
}

// A reader that ignores case, asked for the last name in capitals: its
// first look-up folds every name of the table into its map.
void readNameInAnyCase(benchmark::State& state, const std::vector<std::string>& names)
{
    const auto count = static_cast<std::size_t>(state.range(0));
    const tintaro::naming::ColourTable table = tableOf(names, count);
    std::string asked = names[count - 1];
    for (char& c : asked)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    for (auto _ : state) {
        const tintaro::apps::ColourReader reader(&table, true);
        benchmark::DoNotOptimize(reader.read(asked).ok());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(count));
}

void readDictionary(benchmark::State& state, const std::vector<std::string>& names)
{
    const auto count = static_cast<std::size_t>(state.range(0));
    std::string xml = R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><dict>)";
    for (std::size_t i = 0; i < count; ++i)
        xml += "<key>" + names[i] + "</key><string>#ff8000</string>";
    xml += "</dict></plist>";
    for (auto _ : state)
        benchmark::DoNotOptimize(tintaro::platform::readPropertyList(xml).ok());
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(count));
}

using Case = void (*)(benchmark::State&, const std::vector<std::string>&);

void withCraftedNames(benchmark::State& state, Case run)
{
    const auto count = static_cast<std::size_t>(state.range(0));
    const auto& names = craftedNames(count);
    if (!shareOneStdHash(names, count))
        state.SkipWithError("this standard library's std::hash is not the one the names were made for");
    else
        run(state, names);
}

void craftedNamesInAnyCase(benchmark::State& state) { withCraftedNames(state, readNameInAnyCase); }
void craftedDictionaryKeys(benchmark::State& state) { withCraftedNames(state, readDictionary); }

void randomNamesInAnyCase(benchmark::State& state)
{
    readNameInAnyCase(state, randomNames(static_cast<std::size_t>(state.range(0))));
}

void randomDictionaryKeys(benchmark::State& state)
{
    readDictionary(state, randomNames(static_cast<std::size_t>(state.range(0))));
}

} // namespace

BENCHMARK(craftedNamesInAnyCase)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond);
BENCHMARK(randomNamesInAnyCase)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond);
BENCHMARK(craftedDictionaryKeys)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond);
BENCHMARK(randomDictionaryKeys)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond);
