#include "apps/cli/NamingThreads.h"

#include "naming/search/SearchPlan.h"

#include <algorithm>

namespace tintaro::cli {

uint64_t linesToCome(const BatchSoFar& batch)
{
    const uint64_t linesSeen = batch.linesBefore + batch.blockLines;
    const uint64_t bytesSeen = std::max<uint64_t>(batch.bytesBefore + batch.blockBytes, 1);
    // At the density of the lines read, or as many again as came before the block.
    return batch.bytesToCome ? static_cast<uint64_t>(static_cast<double>(*batch.bytesToCome)
                                   * static_cast<double>(linesSeen) / static_cast<double>(bytesSeen))
                             : batch.linesBefore;
}

std::size_t namingThreadsFor(const BatchSoFar& batch, std::size_t processors)
{
    if (batch.blockLines == 0)
        return 0;
    const uint64_t linesToCome = cli::linesToCome(batch);
    // Blocks of the size at hand: a block is named by one thread.
    const uint64_t blocks = 1 + (linesToCome + batch.blockLines - 1) / batch.blockLines;
    const uint64_t paidFor = (batch.blockLines + linesToCome) / naming::plan::kLinesPerNamingThread;
    const uint64_t threads = std::min<uint64_t>({processors, blocks, paidFor});
    return threads >= 2 ? static_cast<std::size_t>(threads) : 0;
}

} // namespace tintaro::cli
