#include "apps/cli/StandardInputNaming.h"

#include "apps/cli/Diagnostics.h"
#include "apps/cli/LineReader.h"
#include "apps/cli/WorkerPool.h"
#include "base/Ascii.h"

#include <algorithm>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace tintaro::cli {

namespace {

// Longer input lines are reported as bad without being kept whole.
constexpr std::size_t maxLineLength = 64u << 10;

// Threads at most, the caller's included: naming is far faster than the
// reading and writing around it past a few.
constexpr std::size_t maxThreads = 4;
// Lines named together at most, whatever one read brings (a read of blank
// lines brings a line a byte): what they take stays bounded.
constexpr std::size_t maxBatch = 1u << 16;
// Fewer lines a thread would not repay waking it.
constexpr std::size_t minLinesPerShare = 4096;
// What the shares of one round may keep at most before it goes out, by the
// namer's bound for each line.
constexpr std::size_t roundBudget = std::size_t{32} << 20;

/// Names one line or reports why it is none; false when it was bad.
bool nameLine(ColourNamer& namer, const InputLine& line)
{
    const InputPosition position{"line", line.number};
    if (line.truncated) {
        const std::string shown = std::string(line.text.substr(0, 40)) + "...";
        namer.refuse(shown, position, "line longer than " + std::to_string(maxLineLength) + " bytes");
        return false;
    }
    if (base::trimmed(line.text, base::isBlank).empty())
        return true;
    return namer.name(line.text, position);
}

/// A run of lines named on a thread of its own, its output and refusals
/// kept until the runs before it have gone out.
struct Share {
    explicit Share(const ColourNamerMaker& makeNamer) : out(output), namer(makeNamer(out, refusals)) {}

    std::string output;
    std::string refusals;
    OutputBuffer out;
    std::unique_ptr<ColourNamer> namer;
    bool allGood = true;
};

/// Names the lines of one batch: in order on the calling thread, or shared
/// out when there are enough of them.
class BatchNamer {
public:
    BatchNamer(ColourNamer& namer, OutputBuffer& out, const ColourNamerMaker& makeNamer)
        : namer_(namer), out_(out), makeNamer_(makeNamer),
          // A terminal gets each answer as it comes.
          mayShare_(!out.isTerminal() && availableProcessors() > 1)
    {
    }

    /// False when a line was bad.
    bool name(const std::vector<InputLine>& lines)
    {
        if (!mayShare_ || lines.size() < 2 * minLinesPerShare)
            return nameInOrder(lines, 0, lines.size());
        bool allGood = true;
        for (std::size_t at = 0; at < lines.size();) {
            std::size_t end = at;
            std::size_t bytes = 0;
            while (end < lines.size()) {
                const std::size_t most = namer_.mostOutputBytes(lines[end].text.size());
                if (end > at && bytes + most > roundBudget)
                    break;
                bytes += most;
                ++end;
            }
            allGood = nameRound(lines, at, end) && allGood;
            if (out_.error() != 0)
                return false;
            at = end;
        }
        return allGood;
    }

private:
    bool nameInOrder(const std::vector<InputLine>& lines, std::size_t begin, std::size_t end)
    {
        bool allGood = true;
        for (std::size_t i = begin; i < end; ++i) {
            allGood = nameLine(namer_, lines[i]) && allGood;
            if (out_.error() != 0)
                return false;
        }
        return allGood;
    }

    bool nameRound(const std::vector<InputLine>& lines, std::size_t begin, std::size_t end)
    {
        const std::size_t count = end - begin;
        if (count < 2 * minLinesPerShare)
            return nameInOrder(lines, begin, end);
        if (!pool_) {
            try {
                pool_ = std::make_unique<WorkerPool>(std::min(availableProcessors(), maxThreads) - 1);
            } catch (const std::system_error&) {
                // No threads to be had (a process limit, say): one does it all.
                mayShare_ = false;
                return nameInOrder(lines, begin, end);
            }
            for (std::size_t i = 0; i < pool_->size(); ++i)
                shares_.push_back(std::make_unique<Share>(makeNamer_));
        }
        const std::size_t shareCount = std::min(pool_->size(), count / minLinesPerShare);
        pool_->run(shareCount, [&](std::size_t i) {
            Share& share = *shares_[i];
            share.output.clear();
            share.refusals.clear();
            share.allGood = true;
            const std::size_t first = begin + count * i / shareCount;
            const std::size_t last = begin + count * (i + 1) / shareCount;
            for (std::size_t line = first; line < last; ++line)
                share.allGood = nameLine(*share.namer, lines[line]) && share.allGood;
            share.out.flush();
        });
        bool allGood = true;
        for (std::size_t i = 0; i < shareCount; ++i) {
            if (!shares_[i]->refusals.empty())
                writeToStandardError(shares_[i]->refusals);
        }
        for (std::size_t i = 0; i < shareCount; ++i) {
            out_.writeThrough(shares_[i]->output);
            allGood = shares_[i]->allGood && allGood;
        }
        return allGood;
    }

    ColourNamer& namer_;
    OutputBuffer& out_;
    const ColourNamerMaker& makeNamer_;
    bool mayShare_;
    std::unique_ptr<WorkerPool> pool_;  // started on the first batch worth sharing
    std::vector<std::unique_ptr<Share>> shares_;
};

} // namespace

bool nameStandardInput(ColourNamer& namer, OutputBuffer& out, const ColourNamerMaker& makeNamer)
{
    LineReader reader(STDIN_FILENO, maxLineLength);
    // Whoever feeds us through a pipe may wait for the answers so far.
    reader.setBeforeRead([&out] { out.flush(); });
    BatchNamer batches(namer, out, makeNamer);
    std::vector<InputLine> batch;
    batch.reserve(maxBatch);
    bool allGood = true;
    for (;;) {
        // The first line may need a read; the lines that came with it are
        // gathered without one, up to a bound, and all are named together.
        ReadStatus status = reader.next(batch.emplace_back());
        if (status == ReadStatus::Line)
            status = reader.nextLines(batch, maxBatch);
        else
            batch.pop_back();
        allGood = batches.name(batch) && allGood;
        batch.clear();
        if (out.error() != 0)
            return false;
        if (status == ReadStatus::End)
            return allGood;
        if (status == ReadStatus::Failed) {
            reportError("cannot read standard input: " + std::generic_category().message(reader.error()));
            return false;
        }
    }
}

} // namespace tintaro::cli
