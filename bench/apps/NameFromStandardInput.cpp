// `tintaro name < file > /dev/null` for a million colours, the whole
// process: start-up, loading the picker's table, reading, naming, writing.

#include "tests/support/ChildProcess.h"
#include "tests/support/FileDescriptor.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int colourCount = 1'000'000;

std::filesystem::path temporaryFile(const std::string& stem)
{
    return std::filesystem::temp_directory_path()
        / ("tintaro-name-bench-" + std::to_string(::getpid()) + "-" + stem);
}

void writeFile(const std::filesystem::path& path, const std::string& text)
{
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (out) {
        std::fwrite(text.data(), 1, text.size(), out);
        std::fclose(out);
    }
}

/// A million random colours, one a line: mostly colour texts in either case
/// with some R,G,B; or, as bench/compare.sh feeds it, "#rrggbb" only.
std::filesystem::path writeColours(bool colourTextsOnly)
{
    const auto file = temporaryFile(colourTextsOnly ? "texts.txt" : "mixed.txt");
    std::mt19937 random(20240601);
    std::uniform_int_distribution<int> component(0, 255);
    std::string text;
    text.reserve(static_cast<std::size_t>(colourCount) * 10);
    char line[32];
    for (int i = 0; i < colourCount; ++i) {
        const int r = component(random), g = component(random), b = component(random);
        if (colourTextsOnly)
            std::snprintf(line, sizeof line, "#%02x%02x%02x\n", r, g, b);
        else if (i % 4 == 3)
            std::snprintf(line, sizeof line, "%d,%d,%d\n", r, g, b);
        else
            std::snprintf(line, sizeof line, i % 4 == 2 ? "#%02X%02X%02X\n" : "#%02x%02x%02x\n", r, g, b);
        text += line;
    }
    writeFile(file, text);
    return file;
}

/// A table of 31,881 names (the size of the largest real list) at random
/// colours, as a JSON object.
std::filesystem::path writeLargeTable()
{
    const auto file = temporaryFile("table.json");
    std::mt19937 random(31881);
    std::string text = "{";
    char entry[64];
    for (int i = 0; i < 31'881; ++i) {
        std::snprintf(entry, sizeof entry, "%s\"Colour %d\": \"#%06x\"", i == 0 ? "" : ", ", i,
            static_cast<unsigned>(random() & 0xFFFFFF));
        text += entry;
    }
    text += "}";
    writeFile(file, text);
    return file;
}

/// The inputs, written once per run of the benchmark program and removed at
/// its end. TINTARO_BENCH_NAME_LIST names a table file (any format) to use
/// for the large table instead.
struct BenchFiles {
    BenchFiles()
        : mixed(writeColours(false)),
          texts(writeColours(true)),
          generatedTable(std::getenv("TINTARO_BENCH_NAME_LIST") ? std::filesystem::path() : writeLargeTable()),
          largeTable(generatedTable.empty() ? std::string(std::getenv("TINTARO_BENCH_NAME_LIST"))
                                            : generatedTable.string())
    {
    }
    ~BenchFiles()
    {
        std::error_code ignored;
        for (const auto& file : {mixed, texts, generatedTable}) {
            if (!file.empty())
                std::filesystem::remove(file, ignored);
        }
    }

    std::filesystem::path mixed, texts, generatedTable;
    std::string largeTable;
};

const BenchFiles& files()
{
    static const BenchFiles written;
    return written;
}

/// Runs the tool with standard input from `input` and output to /dev/null;
/// its exit status, or -1.
int runTool(const std::vector<std::string>& arguments, const std::filesystem::path& input)
{
    using tintaro::testsupport::FileDescriptor;
    const FileDescriptor in(::open(input.c_str(), O_RDONLY | O_CLOEXEC));
    const FileDescriptor out(::open("/dev/null", O_WRONLY | O_CLOEXEC));
    if (in.get() < 0 || out.get() < 0)
        return -1;
    try {
        const pid_t pid = tintaro::testsupport::startChild(TINTARO_CLI_PATH, arguments, {in.get(), out.get(), -1});
        return tintaro::testsupport::waitForChild(pid).exitCode;
    } catch (const std::runtime_error&) {
        return -1;
    }
}

void nameMillion(benchmark::State& state, const std::vector<std::string>& arguments, bool colourTextsOnly = false)
{
    const std::filesystem::path& input = colourTextsOnly ? files().texts : files().mixed;
    for (auto _ : state) {
        if (runTool(arguments, input) != 0) {
            state.SkipWithError("tintaro name did not succeed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * colourCount);
}

void BM_NameMillionFromStandardInput(benchmark::State& state)
{
    nameMillion(state, {"name"});
}
BENCHMARK(BM_NameMillionFromStandardInput)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_NameMillionFromStandardInputAsJson(benchmark::State& state)
{
    nameMillion(state, {"name", "--json"});
}
BENCHMARK(BM_NameMillionFromStandardInputAsJson)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// "#rrggbb" lines only, the input bench/compare.sh gives.
void BM_NameMillionColourTexts(benchmark::State& state)
{
    nameMillion(state, {"name"}, true);
}
BENCHMARK(BM_NameMillionColourTexts)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_NameMillionColourTextsAsJson(benchmark::State& state)
{
    nameMillion(state, {"name", "--json"}, true);
}
BENCHMARK(BM_NameMillionColourTextsAsJson)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_NameMillionColourTextsWithLargeTable(benchmark::State& state)
{
    nameMillion(state, {"name", "--table", files().largeTable}, true);
}
BENCHMARK(BM_NameMillionColourTextsWithLargeTable)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

} // namespace
