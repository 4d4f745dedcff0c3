// Reading documents of the largest size the reader takes (8 MiB), shaped
// as a word processor writes them and as the costliest hostile shapes.

#include "platform/rtf/RTFReader.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace tintaro::platform;

constexpr std::size_t kDocumentBytes = 8 * 1024 * 1024;

// "{\rtf1 " and `unit` repeated up to the size limit.
std::string documentOf(const std::string& unit)
{
    std::string document = "{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss Arial;}}{\\colortbl;\\red255\\green0\\blue0;}";
    while (document.size() + unit.size() < kDocumentBytes)
        document += unit;
    return document;
}

void reading(benchmark::State& state, const std::string& unit)
{
    const std::string document = documentOf(unit);
    for (auto _ : state) {
        auto styled = readRTF(document);
        benchmark::DoNotOptimize(styled);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * document.size()));
}

BENCHMARK_CAPTURE(reading, paragraphs, std::string("\\pard\\plain\\f0\\fs24 The quick brown fox jumps over it.\\par\n"));
BENCHMARK_CAPTURE(reading, run_per_word, std::string("{\\b bold}{\\i italic}{\\cf1 red} "));
BENCHMARK_CAPTURE(reading, escapes, std::string("caf\\u233\\'e9 \\'93q\\'94 "));
BENCHMARK_CAPTURE(reading, nested_groups, std::string("{"));
BENCHMARK_CAPTURE(reading, skipped_pictures, std::string("{\\pict 89504e470d0a1a0a}"));

} // namespace
