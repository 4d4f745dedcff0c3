// Loading a 31,881-entry colour table (the size of a large list of colour
// names) in every format the command-line tool reads, by content, as
// `tintaro --table` loads it: detecting the format, reading, checking every
// text, building the table and noting shared colours.
//
// The entries are generated (deterministic names of a realistic length,
// random colours). To measure a real list instead, point
// TINTARO_BENCH_NAME_LIST at a JSON array of {"name", "hex"} objects; every
// format is then made from its entries.

#include "tables/ColourTableLoading.h"
#include "tests/platform/plist/BinaryPlistWriter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace tintaro;
using Entries = std::vector<std::pair<std::string, std::string>>;

// Size of the generated table only; a list from the environment brings its own count.
constexpr std::size_t kEntries = 31881;

// The seed is fixed, so each run with the same standard library loads the same table. The index at
// the end of a name, as in "Pale Sea 17", keeps names distinct when the word pairs repeat.
Entries generatedEntries()
{
    const char* const words[] = {"Blue", "Dark", "Light", "Slate", "Grey", "Violet", "Olive", "Rose", "Brown",
        "Medium", "Sea", "Pale", "Deep", "Misty", "Burnt"};
    std::mt19937 random(31881);
    std::uniform_int_distribution<std::size_t> word(0, std::size(words) - 1);
    std::uniform_int_distribution<unsigned> colour(0, 0xFFFFFF);
    Entries out;
    for (std::size_t i = 0; i < kEntries; ++i) {
        // Exactly "#", six hex digits and the closing null; the distribution stops at 0xFFFFFF, so
        // nothing is cut off.
        char text[8];
        std::snprintf(text, sizeof text, "#%06x", colour(random));
        out.emplace_back(std::string(words[word(random)]) + " " + words[word(random)] + " " + std::to_string(i), text);
    }
    return out;
}

// Made once, on the first call, and then shared, so every format carries the same entries in the
// same order and their timings can be compared.
const Entries& benchEntries()
{
    static const Entries entries = [] {
        const char* list = std::getenv("TINTARO_BENCH_NAME_LIST");
        if (!list)
            return generatedEntries();
        std::ifstream file(list, std::ios::binary);
        std::stringstream bytes;
        bytes << file.rdbuf();
        // Kept in a named variable so that the table outlives the loop over its entries.
        const LoadedColourTable loaded = tables::loadColourTableInAnyFormat(bytes.str());
        Entries out;
        for (const naming::ColourTable::Entry& entry : loaded.table.entries())
            out.emplace_back(entry.name(), entry.colourText());
        std::fprintf(stderr, "%zu entries from %s\n", out.size(), list);
        return out;
    }();
    return entries;
}

// Names escaped for each format; the generated ones need none, real ones may.
std::string jsonString(const std::string& text)
{
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + '"';
}

// A field is quoted only if it holds a comma, quote or line break; quotes inside are doubled, so a
// "b" becomes "a ""b""".
std::string csvField(const std::string& text)
{
    if (text.find_first_of(",\"\r\n") == std::string::npos)
        return text;
    std::string out = "\"";
    for (const char c : text)
        out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + '"';
}

std::string xmlEscaped(const std::string& text)
{
    // Going character by character keeps the ampersand of an inserted entity from being escaped
    // again.
    std::string out;
    for (const char c : text)
        out += c == '&' ? std::string("&amp;") : c == '<' ? std::string("&lt;") : std::string(1, c);
    return out;
}

std::string xmlPlist()
{
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n";
    for (const auto& [name, text] : benchEntries())
        out += "\t<key>" + xmlEscaped(name) + "</key>\n\t<string>" + text + "</string>\n";
    return out + "</dict>\n</plist>\n";
}

std::string binaryPlist()
{
    // Each entry adds two objects and the dictionary one more: 63,763 for the generated table,
    // which 16 bits could still number. A list of more than 32,767 entries would not fit, so the
    // wider 4 is used throughout.
    plisttest::BinaryPlistWriter writer(4, 4);
    // The root's place is taken first and filled last, as the dictionary needs the numbers of all
    // its keys and values.
    const std::size_t root = writer.reserve();
    std::vector<std::size_t> keys, values;
    for (const auto& [name, text] : benchEntries()) {
        keys.push_back(writer.addAscii(name));
        values.push_back(writer.addAscii(text));
    }
    writer.set(root, writer.dictionary(keys, values));
    return writer.build(root);
}

std::string jsonObject()
{
    std::string out = "{\n";
    // The opening "{\n" is two characters long, so a size above 2 means an entry is already there
    // and a comma must come first.
    for (const auto& [name, text] : benchEntries())
        out += (out.size() > 2 ? ",\n  " : "  ") + jsonString(name) + ": \"" + text + "\"";
    return out + "\n}\n";
}

std::string jsonArray()
{
    std::string out = "[\n";
    for (const auto& [name, text] : benchEntries())
        out += (out.size() > 2 ? ",\n  " : "  ") + std::string("{\"name\": ") + jsonString(name) + ", \"hex\": \"" + text + "\"}";
    return out + "\n]\n";
}

// Names are quoted only in the comma form; with tabs they are written as they are.
std::string csv(char separator)
{
    std::string out = std::string("name") + separator + "hex\r\n";
    for (const auto& [name, text] : benchEntries())
        out += (separator == ',' ? csvField(name) : name) + separator + text + "\r\n";
    return out;
}

std::string gimpPalette()
{
    std::string out = "GIMP Palette\nName: Bench\nColumns: 8\n#\n";
    for (const auto& [name, text] : benchEntries()) {
        // Needs "#" and six hex digits: "#ff8000" gives 0xff8000, written as 255 128 0. Text that
        // does not start with a hex number after the "#" makes stoul throw.
        const unsigned value = static_cast<unsigned>(std::stoul(text.substr(1, 6), nullptr, 16));
        char line[32];
        std::snprintf(line, sizeof line, "%3u %3u %3u\t", value >> 16, (value >> 8) & 0xff, value & 0xff);
        out += line + name + "\n";
    }
    return out;
}

// The document is built before the loop, so only loading it, and freeing the result, is timed. The
// label gives the count from the last load, which shows whether a format kept all its entries.
void loadInAnyFormat(benchmark::State& state, std::string (*make)())
{
    const std::string bytes = make();
    std::size_t count = 0;
    for (auto _ : state) {
        LoadedColourTable loaded = tables::loadColourTableInAnyFormat(bytes);
        count = static_cast<std::size_t>(loaded.table.count());
        benchmark::DoNotOptimize(loaded);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
    state.SetLabel(std::to_string(count) + " entries, " + std::to_string(bytes.size() >> 10) + " KiB");
}

BENCHMARK_CAPTURE(loadInAnyFormat, xmlPropertyList, xmlPlist)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(loadInAnyFormat, binaryPropertyList, binaryPlist)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(loadInAnyFormat, jsonObject, jsonObject)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(loadInAnyFormat, jsonArray, jsonArray)->Unit(benchmark::kMillisecond);
// csv needs a separator, but the benchmark takes a function without arguments; a lambda that
// captures nothing converts to one.
BENCHMARK_CAPTURE(loadInAnyFormat, csv, [] { return csv(','); })->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(loadInAnyFormat, tsv, [] { return csv('\t'); })->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(loadInAnyFormat, gimpPalette, gimpPalette)->Unit(benchmark::kMillisecond);

} // namespace
