// `tintaro name < file > /dev/null` for a million colours, the whole
// process: start-up, loading the picker's table, reading, naming, writing.

#include "tests/support/ChildProcess.h"
#include "tests/support/FileDescriptor.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int colourCount = 1'000'000;

/// A million random colours, one a line, mostly colour texts in either
/// case with some R,G,B; written once per run of the benchmark program.
const std::filesystem::path& inputFile()
{
    static const std::filesystem::path path = [] {
        const auto file = std::filesystem::temp_directory_path()
            / ("tintaro-name-bench-" + std::to_string(::getpid()) + ".txt");
        std::mt19937 random(20240601);
        std::uniform_int_distribution<int> component(0, 255);
        std::string text;
        text.reserve(static_cast<std::size_t>(colourCount) * 10);
        char line[32];
        for (int i = 0; i < colourCount; ++i) {
            const int r = component(random), g = component(random), b = component(random);
            if (i % 4 == 3)
                std::snprintf(line, sizeof line, "%d,%d,%d\n", r, g, b);
            else
                std::snprintf(line, sizeof line, i % 4 == 2 ? "#%02X%02X%02X\n" : "#%02x%02x%02x\n", r, g, b);
            text += line;
        }
        std::FILE* out = std::fopen(file.c_str(), "wb");
        if (out) {
            std::fwrite(text.data(), 1, text.size(), out);
            std::fclose(out);
        }
        return file;
    }();
    return path;
}

struct RemoveInput {
    ~RemoveInput()
    {
        std::error_code ignored;
        std::filesystem::remove(inputFile(), ignored);
    }
};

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

void nameMillion(benchmark::State& state, const std::vector<std::string>& arguments)
{
    static RemoveInput removeAtExit;
    const std::filesystem::path& input = inputFile();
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

} // namespace
