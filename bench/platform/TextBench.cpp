// Completion-style work on a keyword list: matching a partial word with
// case ignored, folding the list, and sorting the matches.

#include "platform/text/Text.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace tintaro::platform;

// Colour-like names, some with accents, all different.
std::vector<std::string> keywords(std::size_t count)
{
    // Three of the sixteen words (Blue, black, Bleu) begin with "bl" when case is ignored, so
    // about 3 in 16 names match. The literal for "Straße" is split because a hex escape takes
    // every hex digit after it and would swallow the "e".
    const std::vector<std::string> words = {"Blue", "black", "Dark", "Light", "Slate", "Grey", "Violet", "Olive",
        "Cr\xC3\xA8me", "Stra\xC3\x9F" "e", "Rose", "Brown", "Bleu", "Medium", "\xC3\x89meraude", "Sea"};
    std::mt19937 random(7);
    std::uniform_int_distribution<std::size_t> pick(0, words.size() - 1);
    std::vector<std::string> names;
    names.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        names.push_back(words[pick(random)] + words[pick(random)] + std::to_string(i));
    return names;
}

void matchingEachKeyword(benchmark::State& state)
{
    const auto names = keywords(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        std::size_t matches = 0;
        // Both sides are passed unfolded, so whatever ignoring case costs is paid again for each
        // name.
        for (const std::string& name : names)
            matches += hasPrefixIgnoringCase(name, "bl");
        benchmark::DoNotOptimize(matches);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(matchingEachKeyword)->Arg(140)->Arg(30000);

// The keywords folded once beforehand, as at view provision.
void matchingPrefoldedKeywords(benchmark::State& state)
{
    std::vector<std::string> folded;
    for (const std::string& name : keywords(static_cast<std::size_t>(state.range(0))))
        folded.push_back(foldCase(name));
    for (auto _ : state) {
        // Folding the typed part stays inside the timed loop, once per pass, while the list was
        // folded outside it.
        const std::string partial = foldCase("bl");
        std::size_t matches = 0;
        // A plain byte comparison is enough here, as both sides have been folded.
        for (const std::string& name : folded)
            matches += name.starts_with(partial);
        benchmark::DoNotOptimize(matches);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(matchingPrefoldedKeywords)->Arg(140)->Arg(30000);

void foldingTheKeywordList(benchmark::State& state)
{
    const auto names = keywords(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        // Each folded copy is dropped at once, so its making and freeing are timed but no list is
        // built.
        for (const std::string& name : names)
            benchmark::DoNotOptimize(foldCase(name));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(foldingTheKeywordList)->Arg(140)->Arg(30000);

void sortingMatches(benchmark::State& state)
{
    const auto names = keywords(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        // A fresh copy for each pass, since sorting in place would hand later passes a sorted
        // list. The copying is part of the time.
        auto sorted = names;
        // The strict "less than zero" makes equal texts compare false both ways, as std::sort
        // requires.
        std::sort(sorted.begin(), sorted.end(),
            [](const std::string& a, const std::string& b) { return compareTexts(a, b) < 0; });
        benchmark::DoNotOptimize(sorted.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(sortingMatches)->Arg(140)->Arg(30000);

// Plain byte order, the floor for any comparison.
void sortingMatchesByBytes(benchmark::State& state)
{
    const auto names = keywords(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        // Copies as the case above does, so the difference between the two comes from the
        // comparison.
        auto sorted = names;
        // Bytes compare as unsigned, so capitals come before small letters and "Émeraude",
        // starting with 0xC3, after every name with an ASCII initial.
        std::sort(sorted.begin(), sorted.end());
        benchmark::DoNotOptimize(sorted.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(sortingMatchesByBytes)->Arg(140)->Arg(30000);

} // namespace
