// Reading CSS colour texts of each kind, and writing colours in the forms
// with decimals (each write reads its candidates back).

#include "naming/css/CssColourReader.h"
#include "naming/css/CssColourWriter.h"

#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

namespace {

using namespace tintaro::naming::css;

// Two timed bodies serve all the cases registered here: readText parses one fixed text over and
// over, while write passes a writer one colour per iteration from a list that randomColours fills
// before timing starts. The list comes from a fixed seed, so the writers all meet the same colours
// in the same order.
void readText(benchmark::State& state, const char* text)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(readCssColour(text));
}

BENCHMARK_CAPTURE(readText, hex, "#ff8000");
BENCHMARK_CAPTURE(readText, name, "rebeccapurple");
BENCHMARK_CAPTURE(readText, rgb, "rgb(255 128 0 / 50%)");
BENCHMARK_CAPTURE(readText, hsl, "hsl(30.1 100% 50%)");
BENCHMARK_CAPTURE(readText, lab, "lab(29.2345% 39.3825 20.0664)");
BENCHMARK_CAPTURE(readText, oklch_in_srgb, "oklch(70.5% 0.213 47.6)");
BENCHMARK_CAPTURE(readText, oklch_gamut_mapped, "oklch(70% 0.4 145)");
BENCHMARK_CAPTURE(readText, display_p3_gamut_mapped, "color(display-p3 1 0 0)");

std::vector<Rgb8> randomColours()
{
    std::mt19937 random(1);
    std::vector<Rgb8> colours(4096);
    for (Rgb8& colour : colours) {
        const uint32_t packed = random();
        // The casts keep the low eight bits of each shift, so the top byte of packed is dropped:
        // 0x12345678 gives 0x34, 0x56, 0x78.
        colour = {static_cast<uint8_t>(packed >> 16), static_cast<uint8_t>(packed >> 8), static_cast<uint8_t>(packed)};
    }
    return colours;
}

void write(benchmark::State& state, std::string (*writer)(const Rgb8&))
{
    const std::vector<Rgb8> colours = randomColours();
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(writer(colours[next]));
        // Wraps to 0 after the last of the 4096 colours, as the iteration count may be larger.
        next = (next + 1) % colours.size();
    }
}

BENCHMARK_CAPTURE(write, hex, writeHex);
BENCHMARK_CAPTURE(write, hsl, writeHsl);
BENCHMARK_CAPTURE(write, oklch, writeOklch);

} // namespace
