// Loading colour table files of the size a large named-colour list has:
// the property-list reading alone, and the whole load (reading, checking
// every text, building the table and its search structures, noting shared
// colours), from XML and from binary.

#include "picker/ColourTableFile.h"
#include "platform/plist/PropertyList.h"
#include "tests/platform/plist/BinaryPlistWriter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace tintaro;

// Names of a realistic length, all different; random colours, a few shared.
std::vector<std::pair<std::string, std::string>> entries(std::size_t count)
{
    const char* const words[] = {"Blue", "Dark", "Light", "Slate", "Grey", "Violet", "Olive", "Rose", "Brown",
        "Medium", "Sea", "Pale", "Deep", "Misty", "Burnt"};
    std::mt19937 random(11);
    std::uniform_int_distribution<std::size_t> word(0, std::size(words) - 1);
    std::uniform_int_distribution<unsigned> colour(0, 0xFFFFFF);
    std::vector<std::pair<std::string, std::string>> out;
    out.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        char text[8];
        std::snprintf(text, sizeof text, "#%06x", colour(random));
        out.emplace_back(std::string(words[word(random)]) + " " + words[word(random)] + " " + std::to_string(i), text);
    }
    return out;
}

std::string xmlTable(std::size_t count)
{
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                      "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n<plist version=\"1.0\">\n<dict>\n";
    for (const auto& [name, text] : entries(count))
        out += "\t<key>" + name + "</key>\n\t<string>" + text + "</string>\n";
    return out + "</dict>\n</plist>\n";
}

std::string binaryTable(std::size_t count)
{
    plisttest::BinaryPlistWriter writer(count * 2 + 1 > 0xFFFF ? 4 : 2, 4);
    const std::size_t root = writer.reserve();
    std::vector<std::size_t> keys;
    std::vector<std::size_t> values;
    for (const auto& [name, text] : entries(count)) {
        keys.push_back(writer.addAscii(name));
        values.push_back(writer.addAscii(text));
    }
    writer.set(root, writer.dictionary(keys, values));
    return writer.build(root);
}

void readPropertyList(benchmark::State& state, const std::string& bytes)
{
    for (auto _ : state) {
        auto value = platform::readPropertyList(bytes, platform::PlistLimits{std::size_t{256} << 20, 8});
        benchmark::DoNotOptimize(value);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

void loadColourTable(benchmark::State& state, const std::string& bytes)
{
    for (auto _ : state) {
        LoadedColourTable loaded = loadColourTableData(bytes);
        benchmark::DoNotOptimize(loaded);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

void BM_ReadPropertyListXml(benchmark::State& state)
{
    readPropertyList(state, xmlTable(static_cast<std::size_t>(state.range(0))));
}

void BM_ReadPropertyListBinary(benchmark::State& state)
{
    readPropertyList(state, binaryTable(static_cast<std::size_t>(state.range(0))));
}

void BM_LoadColourTableXml(benchmark::State& state)
{
    loadColourTable(state, xmlTable(static_cast<std::size_t>(state.range(0))));
}

void BM_LoadColourTableBinary(benchmark::State& state)
{
    loadColourTable(state, binaryTable(static_cast<std::size_t>(state.range(0))));
}

void BM_FindSharedColourTexts(benchmark::State& state)
{
    const LoadedColourTable loaded = loadColourTableData(binaryTable(static_cast<std::size_t>(state.range(0))));
    for (auto _ : state) {
        auto notes = findSharedColourTexts(loaded.table);
        benchmark::DoNotOptimize(notes);
    }
}

// The naming library's share of a load, for comparison.
void BM_BuildColourTable(benchmark::State& state)
{
    const auto source = entries(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        auto copy = source;
        auto table = naming::ColourTable::fromEntries(std::move(copy));
        benchmark::DoNotOptimize(table);
    }
}

BENCHMARK(BM_ReadPropertyListXml)->Arg(30000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadPropertyListBinary)->Arg(30000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadColourTableXml)->Arg(1000)->Arg(30000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadColourTableBinary)->Arg(1000)->Arg(30000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildColourTable)->Arg(30000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindSharedColourTexts)->Arg(30000)->Unit(benchmark::kMillisecond);

} // namespace
