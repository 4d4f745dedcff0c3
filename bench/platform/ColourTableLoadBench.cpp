// Loading colour table files of the size a large named-colour list has:
// the property-list reading alone, and the whole load (reading, checking
// every text, building the table, noting shared colours), from XML and from
// binary; and, on the real 31,881-name list, each step of what
// `tintaro name --table FILE COLOUR` does: reading the file, the one-pass
// reading of the dictionary, the whole load, and the first naming (which
// builds the search index).
//
// The real list: TINTARO_BENCH_NAME_LIST names a table file in any format,
// from whose entries both forms are made; without it the files
// bench/compare.sh writes (color-name-list.plist and .bplist in the bench
// data folder) are loaded as they are. Absent both, those cases are skipped.

#include "naming/search/NearestName.h"
#include "naming/search/RgbSearch.h"
#include "tables/ColourTableFile.h"
#include "tables/ColourTableLoading.h"
#include "platform/plist/PropertyList.h"
#include "tests/platform/plist/BinaryPlistWriter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace tintaro;
using Entries = std::vector<std::pair<std::string, std::string>>;

// Names of a realistic length, all different; random colours, a few shared.
Entries entries(std::size_t count)
{
    const char* const words[] = {"Blue", "Dark", "Light", "Slate", "Grey", "Violet", "Olive", "Rose", "Brown",
        "Medium", "Sea", "Pale", "Deep", "Misty", "Burnt"};
    std::mt19937 random(11);
    std::uniform_int_distribution<std::size_t> word(0, std::size(words) - 1);
    std::uniform_int_distribution<unsigned> colour(0, 0xFFFFFF);
    Entries out;
    out.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        char text[8];
        std::snprintf(text, sizeof text, "#%06x", colour(random));
        out.emplace_back(std::string(words[word(random)]) + " " + words[word(random)] + " " + std::to_string(i), text);
    }
    return out;
}

std::string xmlEscaped(const std::string& text)
{
    std::string out;
    for (const char c : text)
        out += c == '&' ? std::string("&amp;") : c == '<' ? std::string("&lt;") : std::string(1, c);
    return out;
}

std::string xmlTable(const Entries& source)
{
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                      "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n<plist version=\"1.0\">\n<dict>\n";
    for (const auto& [name, text] : source)
        out += "\t<key>" + xmlEscaped(name) + "</key>\n\t<string>" + text + "</string>\n";
    return out + "</dict>\n</plist>\n";
}

std::string binaryTable(const Entries& source)
{
    plisttest::BinaryPlistWriter writer(source.size() * 2 + 1 > 0xFFFF ? 4 : 2, 4);
    const std::size_t root = writer.reserve();
    std::vector<std::size_t> keys;
    std::vector<std::size_t> values;
    for (const auto& [name, text] : source) {
        keys.push_back(writer.addAscii(name));
        values.push_back(writer.addAscii(text));
    }
    writer.set(root, writer.dictionary(keys, values));
    return writer.build(root);
}

std::string xmlTable(std::size_t count) { return xmlTable(entries(count)); }
std::string binaryTable(std::size_t count) { return binaryTable(entries(count)); }

std::optional<std::string> fileBytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::nullopt;
    std::stringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

/// The real list in one form ("plist" or "bplist"), as bytes and as the
/// path of a file holding them.
struct RealList {
    std::string path;
    std::string bytes;
};

std::optional<RealList> realList(const std::string& form)
{
    if (const char* list = std::getenv("TINTARO_BENCH_NAME_LIST")) {
        const std::optional<std::string> bytes = fileBytes(list);
        if (!bytes)
            return std::nullopt;
        Entries source;
        // Held by name: a temporary's table would be gone before the loop's first pass.
        const LoadedColourTable loaded = tables::loadColourTableInAnyFormat(*bytes);
        for (const naming::ColourTable::Entry& entry : loaded.table.entries())
            source.emplace_back(entry.name(), entry.colourText());
        RealList real;
        real.bytes = form == "plist" ? xmlTable(source) : binaryTable(source);
        real.path = (std::filesystem::temp_directory_path() / ("tintaro-bench-name-list." + form)).string();
        std::ofstream(real.path, std::ios::binary) << real.bytes;
        return real;
    }
    const std::string path = TINTARO_BENCH_DATA_DIR "/color-name-list." + form;
    std::optional<std::string> bytes = fileBytes(path);
    if (!bytes)
        return std::nullopt;
    return RealList {path, std::move(*bytes)};
}

const std::optional<RealList>& realXml()
{
    static const std::optional<RealList> list = realList("plist");
    return list;
}

const std::optional<RealList>& realBinary()
{
    static const std::optional<RealList> list = realList("bplist");
    return list;
}

bool skipWithoutRealList(benchmark::State& state, const std::optional<RealList>& list)
{
    if (list)
        return false;
    state.SkipWithError("no real name list: set TINTARO_BENCH_NAME_LIST or run bench/compare.sh once");
    return true;
}

void readPropertyList(benchmark::State& state, const std::string& bytes)
{
    for (auto _ : state) {
        auto value = platform::readPropertyList(bytes, platform::PlistLimits{std::size_t{256} << 20, 8});
        benchmark::DoNotOptimize(value);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

/// Reading alone: entries handed to a visitor that keeps nothing.
class DiscardingVisitor final : public platform::PlistDictionaryVisitor {
public:
    void stringEntry(std::string_view key, std::string_view text) override
    {
        benchmark::DoNotOptimize(key.data());
        benchmark::DoNotOptimize(text.data());
        ++entries;
    }
    void otherEntry(std::string_view key, platform::PlistValue::Kind) override
    {
        benchmark::DoNotOptimize(key.data());
        ++entries;
    }
    std::size_t entries = 0;
};

void streamPropertyList(benchmark::State& state, const std::string& bytes)
{
    std::size_t count = 0;
    for (auto _ : state) {
        DiscardingVisitor visitor;
        const auto result = platform::streamPropertyListDictionary(bytes, platform::PlistLimits{}, visitor);
        if (result.outcome != platform::PlistStreamResult::Outcome::Dictionary) {
            state.SkipWithError("the document was not streamed");
            return;
        }
        count = visitor.entries;
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
    state.counters["entries"] = static_cast<double>(count);
}

void loadColourTable(benchmark::State& state, const std::string& bytes)
{
    for (auto _ : state) {
        LoadedColourTable loaded = loadColourTableData(bytes);
        benchmark::DoNotOptimize(loaded);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

/// As the command-line tool loads a table: from the file, format detected.
void loadColourTableFile(benchmark::State& state, const std::string& path, std::size_t size)
{
    int32_t count = 0;
    for (auto _ : state) {
        LoadedColourTable loaded = tables::loadColourTableFileInAnyFormat(path);
        count = loaded.table.count();
        benchmark::DoNotOptimize(loaded);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
    state.counters["entries"] = count;
}

void BM_ReadPropertyListXml(benchmark::State& state)
{
    readPropertyList(state, xmlTable(static_cast<std::size_t>(state.range(0))));
}

void BM_ReadPropertyListBinary(benchmark::State& state)
{
    readPropertyList(state, binaryTable(static_cast<std::size_t>(state.range(0))));
}

void BM_StreamPropertyListXml(benchmark::State& state)
{
    streamPropertyList(state, xmlTable(static_cast<std::size_t>(state.range(0))));
}

void BM_StreamPropertyListBinary(benchmark::State& state)
{
    streamPropertyList(state, binaryTable(static_cast<std::size_t>(state.range(0))));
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
        auto table = naming::ColourTable::fromEntries(source);
        benchmark::DoNotOptimize(table);
    }
}

// The real list, step by step.

void BM_RealListReadFile(benchmark::State& state, const std::optional<RealList>& (*list)())
{
    if (skipWithoutRealList(state, list()))
        return;
    for (auto _ : state) {
        auto bytes = platform::readPropertyListBytes(list()->path, platform::PlistLimits{});
        benchmark::DoNotOptimize(bytes);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * list()->bytes.size()));
}

void BM_RealListStream(benchmark::State& state, const std::optional<RealList>& (*list)())
{
    if (!skipWithoutRealList(state, list()))
        streamPropertyList(state, list()->bytes);
}

void BM_RealListLoadFile(benchmark::State& state, const std::optional<RealList>& (*list)())
{
    if (!skipWithoutRealList(state, list()))
        loadColourTableFile(state, list()->path, list()->bytes.size());
}

/// The first naming on a fresh table: what building the search index costs
/// on top of the load.
void BM_RealListFirstNaming(benchmark::State& state, const std::optional<RealList>& (*list)())
{
    if (skipWithoutRealList(state, list()))
        return;
    for (auto _ : state) {
        state.PauseTiming();
        LoadedColourTable loaded = loadColourTableData(list()->bytes);
        state.ResumeTiming();
        benchmark::DoNotOptimize(naming::RgbSearch(loaded.table).nearest({255, 128, 0}));
        state.PauseTiming();
        loaded = {};
        state.ResumeTiming();
    }
}

BENCHMARK(BM_ReadPropertyListXml)->Arg(31881)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadPropertyListBinary)->Arg(31881)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StreamPropertyListXml)->Arg(31881)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StreamPropertyListBinary)->Arg(31881)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadColourTableXml)->Arg(1000)->Arg(30000)->Arg(31881)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadColourTableBinary)->Arg(1000)->Arg(30000)->Arg(31881)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildColourTable)->Arg(31881)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindSharedColourTexts)->Arg(31881)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RealListReadFile, xml, realXml)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RealListReadFile, binary, realBinary)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RealListStream, xml, realXml)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RealListStream, binary, realBinary)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RealListLoadFile, xml, realXml)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RealListLoadFile, binary, realBinary)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RealListFirstNaming, xml, realXml)->Unit(benchmark::kMillisecond);

} // namespace
