#pragma once

// How many naming threads a batch from standard input pays for, by the
// search plan's numbers (naming/search/SearchPlan.h): a thread is started
// only once the lines still to come are expected to give it a block of its
// own and to outweigh what starting it costs.

#include <cstddef>
#include <cstdint>
#include <optional>

namespace tintaro::cli {

/// What the reading thread knows when a block of lines is at hand.
struct BatchSoFar {
    uint64_t linesBefore = 0;  // read before the block at hand
    uint64_t bytesBefore = 0;
    std::size_t blockLines = 0;
    std::size_t blockBytes = 0;
    /// The bytes after the block, where the input's size is known (a
    /// regular file); otherwise the lines read so far stand for those to come.
    std::optional<uint64_t> bytesToCome;
};

/// The lines expected after the block at hand.
uint64_t linesToCome(const BatchSoFar& batch);

/// The naming threads the batch pays for, at most `processors`: 0 when fewer
/// than two would, since one thread naming while the reading thread waits
/// gains nothing over the reading thread naming.
std::size_t namingThreadsFor(const BatchSoFar& batch, std::size_t processors);

} // namespace tintaro::cli
