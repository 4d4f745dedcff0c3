// The picker's hot paths through the headless backend: a whole setColor
// (search and the thirteen writes; random colours, one slider dragged, the
// same colour again), a provision against a loopback server,
// and one completion request.

#include "host/HeadlessPickerHost.h"
#include "naming/table/ColourTable.h"
#include "tables/ColourTableFile.h"
#include "picker/KeywordList.h"
#include "picker/Tintaro.h"
#include "platform/headless/HeadlessTextControl.h"
#include "tests/support/LoopbackServer.h"
#include "tests/picker/TintaroTestPeer.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <random>

namespace {

using namespace tintaro;
namespace headless = platform::headless;

/// The options of a headless host whose update checks `server` answers.
host::HeadlessHostOptions answeredBy(testsupport::LoopbackServer& server)
{
    host::HeadlessHostOptions options;
    options.bundle = TINTARO_BUNDLE_DIR;
    const std::string& url = options.updateSettings.updateInformationURL;
    server.on(url.substr(url.find('/', url.find("://") + 3)),
        testsupport::Reply::body("<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>CFBundleVersion</key>"
                                 "<string>9.0</string></dict></plist>",
            "application/xml"));
    options.connectTo = {server.connectToEntry(host::updateHostAndPort(options.updateSettings))};
    return options;
}

/// A provided picker in a headless host, update checks answered locally.
struct HeadlessHost {
    HeadlessHost() { host.provide(true); }

    testsupport::LoopbackServer server;
    tintaro::host::HeadlessPickerHost host{answeredBy(server)};
    Tintaro* picker = &host.picker();
};

std::vector<platform::Colour> randomColours(std::size_t count)
{
    std::mt19937 random(7);
    std::uniform_int_distribution<int> component(0, 255);
    std::vector<platform::Colour> colours;
    for (std::size_t i = 0; i < count; ++i)
        colours.push_back(platform::Colour::withCalibratedRed(
            component(random) / 255.0, component(random) / 255.0, component(random) / 255.0, 1.0));
    return colours;
}

void BM_SetColor(benchmark::State& state)
{
    HeadlessHost host;
    const auto colours = randomColours(4096);
    std::size_t i = 0;
    for (auto _ : state) {
        host.picker->setColor(colours[i++ & 4095]);
    }
}
BENCHMARK(BM_SetColor);

// A user drags the red slider: one component changes at a time, the
// green and blue writes repeat what the controls show.
void BM_SetColorDraggingOneSlider(benchmark::State& state)
{
    HeadlessHost host;
    std::vector<platform::Colour> colours;
    for (int red = 0; red < 256; ++red)
        colours.push_back(platform::Colour::withCalibratedRed(red / 255.0, 0.4, 0.7, 1.0));
    std::size_t i = 0;
    for (auto _ : state)
        host.picker->setColor(colours[i++ & 255]);
}
BENCHMARK(BM_SetColorDraggingOneSlider);

// The same colour again, as when an action hands on the colour the panel
// already has and the panel hands it back.
void BM_SetColorSameColour(benchmark::State& state)
{
    HeadlessHost host;
    const platform::Colour colour = platform::Colour::withCalibratedRed(0.2, 0.4, 0.6, 1.0);
    for (auto _ : state)
        host.picker->setColor(colour);
}
BENCHMARK(BM_SetColorSameColour);

void BM_ProvideNewView(benchmark::State& state)
{
    HeadlessHost host;
    for (auto _ : state)
        benchmark::DoNotOptimize(&host.picker->provideNewView(false));
}
BENCHMARK(BM_ProvideNewView)->Unit(benchmark::kMicrosecond);

KeywordList generatedKeywords(std::size_t count)
{
    std::mt19937 random(11);
    const char* words[] = {"Blue", "Dark", "Light", "Pale", "Deep", "Sky", "Sea", "Moss", "Rose", "Ash", "Brick",
        "Sand", "Stone", "Mint", "Plum", "Rust"};
    std::uniform_int_distribution<std::size_t> word(0, std::size(words) - 1);
    std::vector<std::pair<std::string, std::string>> entries;
    for (std::size_t i = 0; i < count; ++i)
        entries.emplace_back(std::string(words[word(random)]) + words[word(random)] + std::to_string(i), "#102030");
    return KeywordList(naming::ColourTable::fromEntries(std::move(entries)));
}

void BM_CompletionShippedTable(benchmark::State& state)
{
    HeadlessHost host;
    for (auto _ : state)
        benchmark::DoNotOptimize(tintaro::testing::TintaroTestPeer(*host.picker).builtInKeywords().completionsFor("bl"));
}
BENCHMARK(BM_CompletionShippedTable);

void BM_CompletionGeneratedTable(benchmark::State& state)
{
    const KeywordList keywords = generatedKeywords(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(keywords.completionsFor("darkSk"));
}
BENCHMARK(BM_CompletionGeneratedTable)->Arg(30000)->Unit(benchmark::kMicrosecond);

// The worst keystroke: every name of a 30,000-name table begins with it.
void BM_CompletionEveryNameMatches(benchmark::State& state)
{
    std::vector<std::pair<std::string, std::string>> entries;
    std::mt19937 random(5);
    for (int i = 0; i < 30000; ++i)
        entries.emplace_back("B" + std::to_string(random()) + " " + std::to_string(i), "#102030");
    const KeywordList keywords(naming::ColourTable::fromEntries(entries));
    for (auto _ : state)
        benchmark::DoNotOptimize(keywords.completionsFor("b"));
    state.counters["matches"] = static_cast<double>(keywords.completionsFor("b").size());
}
BENCHMARK(BM_CompletionEveryNameMatches)->Unit(benchmark::kMicrosecond);

// The real 31,881-name list (bench/compare.sh writes it as a colour table;
// TINTARO_BENCH_NAME_LIST names another): the first keystroke of each letter,
// one at a time.
void BM_CompletionFirstKeystrokeNameList(benchmark::State& state)
{
    const char* path = std::getenv("TINTARO_BENCH_NAME_LIST");
    const std::string file = path ? path : TINTARO_BENCH_DATA_DIR "/color-name-list.plist";
    const LoadedColourTable loaded = loadColourTableFile(file);
    if (loaded.table.count() == 0) {
        state.SkipWithError(("no table at " + file + ": run bench/compare.sh once").c_str());
        return;
    }
    const KeywordList keywords(loaded.table);
    const char* letters[] = {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o", "p", "q", "r",
        "s", "t", "u", "v", "w", "x", "y", "z"};
    std::size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(keywords.completionsFor(letters[i++ % std::size(letters)]));
    state.counters["names"] = loaded.table.count();
}
BENCHMARK(BM_CompletionFirstKeystrokeNameList)->Unit(benchmark::kMicrosecond);

} // namespace
