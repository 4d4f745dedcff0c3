// How many naming threads a batch from standard input starts: none for a
// batch that one block holds or whose lines do not pay for two threads,
// one per block at most, more as a pipe brings more lines.

#include "apps/cli/NamingThreads.h"

#include "naming/search/SearchPlan.h"

#include <gtest/gtest.h>

#include <string>

namespace tintaro::cli {
namespace {

constexpr uint64_t k = naming::plan::kLinesPerNamingThread;
constexpr std::size_t lineBytes = 8;  // "#rrggbb\n"

/// A regular file of `lines` lines read in blocks of `blockLines`, at the block after `linesBefore`.
BatchSoFar fileAt(uint64_t lines, std::size_t blockLines, uint64_t linesBefore = 0)
{
    const uint64_t after = lines - linesBefore - blockLines;
    return {linesBefore, linesBefore * lineBytes, blockLines, blockLines * lineBytes, after * lineBytes};
}

/// A pipe at the block after `linesBefore` lines.
BatchSoFar pipeAt(uint64_t linesBefore, std::size_t blockLines)
{
    return {linesBefore, linesBefore * lineBytes, blockLines, blockLines * lineBytes, std::nullopt};
}

TEST(NamingThreads, StartOnlyWhatTheLinesToComePayFor)
{
    const struct {
        std::string what;
        BatchSoFar batch;
        std::size_t processors;
        std::size_t expected;
    } cases[] = {
        {"a file in one block", fileAt(2000, 2000), 15, 0},
        {"a file of two blocks, fewer lines than two threads pay for", fileAt(2 * k - 2, k - 1), 15, 0},
        {"a file of two blocks that pay for two threads", fileAt(2 * k, k), 15, 2},
        {"lines for many threads, but three blocks", fileAt(30 * k, 10 * k), 15, 3},
        {"a file of sixteen thousand lines", fileAt(16'000, 2000), 15, 16'000 / k},
        {"a million lines", fileAt(1'000'000, 2048), 15, 15},
        {"a million lines on eight processors", fileAt(1'000'000, 2048), 8, 8},
        {"a million lines on one processor", fileAt(1'000'000, 2048), 1, 0},
        {"a million lines, halfway", fileAt(1'000'000, 2048, 500'000), 15, 15},
        {"the last block of a million lines", fileAt(1'000'000, 2048, 1'000'000 - 2048), 15, 0},
        {"a pipe's first block", pipeAt(0, 2048), 15, 0},
        {"a pipe's third block: as many again may come", pipeAt(2 * k, k), 15, 3},
        {"a pipe after thirty blocks", pipeAt(30 * 2048, 2048), 15, 15},
        {"an empty block", pipeAt(10'000, 0), 15, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(namingThreadsFor(c.batch, c.processors), c.expected);
    }
}

TEST(NamingThreads, AFileSaysMoreThanTheLinesSoFar)
{
    // The same block first in a pipe and first in a large file: only the
    // file's size says that more lines will come.
    EXPECT_EQ(namingThreadsFor(pipeAt(0, 2048), 15), 0u);
    EXPECT_GT(namingThreadsFor(fileAt(100'000, 2048), 15), 1u);
}

} // namespace
} // namespace tintaro::cli
