#include "apps/cli/StandardInputNaming.h"

#include "apps/cli/Diagnostics.h"
#include "apps/cli/LineReader.h"
#include "apps/cli/NamingThreads.h"
#include "apps/cli/WorkerPool.h"
#include "base/Ascii.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <poll.h>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <vector>

namespace tintaro::cli {

namespace {

// Longer input lines are reported as bad without being kept whole.
constexpr std::size_t maxLineLength = 64u << 10;

// The work is handed out in blocks of whole lines, small enough that every
// thread gets some and that one slow line (the first naming of a large
// table builds its candidate lists) holds up little besides it:
// input bytes of a block at most,
constexpr std::size_t blockBytes = 16u << 10;
// and what its lines may write at most, by the namer's bound for each line.
constexpr std::size_t blockOutputBound = 2u << 20;
// What the blocks handed out and not yet written may keep (their input,
// output and refusals as made) before no more are handed out: while one
// block waits, the threads carry on with those after it up to this.
constexpr std::size_t heldBudget = 32u << 20;
// Blocks waiting to be started, for each thread: enough that none waits
// for the reading.
constexpr std::size_t waitingPerThread = 2;
// Threads at most, whatever the processors.
constexpr std::size_t maxThreads = 32;
// A block of fewer lines while none is pending is named by the reading
// thread itself: a pipe fed line by line wakes no other.
constexpr std::size_t minLinesToHandOut = 256;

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

/// The bytes a regular file holds from `fd`'s offset on; nothing for a pipe,
/// a terminal or a device, whose size says nothing of what will come.
std::optional<uint64_t> bytesLeftIn(int fd)
{
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    const off_t at = ::lseek(fd, 0, SEEK_CUR);
    if (at < 0 || at > status.st_size)
        return std::nullopt;
    return static_cast<uint64_t>(status.st_size - at);
}

/// Whether a read of `fd` would return at once (data, its end or an error).
bool readable(int fd)
{
    pollfd watched{fd, POLLIN, 0};
    return ::poll(&watched, 1, 0) > 0;
}

/// A block of lines handed to a thread, with what naming it wrote, kept
/// until the blocks before it have gone out.
struct Block {
    std::string input;
    uint64_t firstNumber = 0;
    std::size_t lines = 0;
    std::string output;
    std::string refusals;
    bool allGood = true;

    std::size_t held() const { return input.size() + output.size() + refusals.size(); }
};

/// What one thread names with: a namer writing to memory of its own.
struct ThreadNamer {
    ThreadNamer(const ColourNamerMaker& makeNamer, const ColourNamer& prepared)
        : out(output), namer(makeNamer(out, refusals))
    {
        namer->shareEntryTextsOf(prepared);
    }

    std::string output;
    std::string refusals;
    OutputBuffer out;
    std::unique_ptr<ColourNamer> namer;
};

/// Writes named blocks out in the order they are handed in, on a thread of
/// its own: a write waits on the system (a file's pages, a pipe's reader)
/// while the reading thread goes on reading and handing out blocks, which
/// it cannot while it writes. Blocks written come back for their room.
class BlockWriter {
public:
    /// std::system_error when the thread cannot be started.
    BlockWriter(OutputBuffer& out, std::atomic<std::size_t>& held)
        : out_(out), held_(held), thread_([this] { work(); })
    {
    }
    /// Writes what is handed in still, then ends.
    ~BlockWriter()
    {
        {
            const std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_one();
        thread_.join();
    }
    BlockWriter(const BlockWriter&) = delete;
    BlockWriter& operator=(const BlockWriter&) = delete;

    void write(std::unique_ptr<Block> block)
    {
        {
            const std::lock_guard lock(mutex_);
            queue_.push_back(std::move(block));
        }
        wake_.notify_one();
    }

    /// Returns once every block handed in is written: the output is the
    /// caller's again.
    void drain()
    {
        std::unique_lock lock(mutex_);
        idle_.wait(lock, [this] { return queue_.empty() && !writing_; });
    }

    /// Moves the blocks written so far to `into`.
    void takeWritten(std::vector<std::unique_ptr<Block>>& into)
    {
        const std::lock_guard lock(mutex_);
        for (std::unique_ptr<Block>& block : written_)
            into.push_back(std::move(block));
        written_.clear();
    }

    /// The output's error, as of the last block written.
    int error() const { return error_.load(std::memory_order_acquire); }

private:
    void work()
    {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (queue_.empty())
                return;
            std::unique_ptr<Block> block = std::move(queue_.front());
            queue_.pop_front();
            writing_ = true;
            lock.unlock();
            if (!block->refusals.empty())
                writeToStandardError(block->refusals);
            out_.writeThrough(block->output);
            error_.store(out_.error(), std::memory_order_release);
            held_.fetch_sub(block->held(), std::memory_order_relaxed);
            lock.lock();
            writing_ = false;
            written_.push_back(std::move(block));
            if (queue_.empty())
                idle_.notify_all();
        }
    }

    OutputBuffer& out_;
    std::atomic<std::size_t>& held_;
    std::mutex mutex_;
    std::condition_variable wake_;  // a block to write, or the end
    std::condition_variable idle_;  // everything handed in written
    std::deque<std::unique_ptr<Block>> queue_;
    std::vector<std::unique_ptr<Block>> written_;
    bool writing_ = false;
    bool stopping_ = false;
    std::atomic<int> error_{0};
    std::thread thread_;  // last: started once the rest is made
};

/// Reads standard input in blocks of lines: the reading thread hands each
/// block to the next free thread and passes the blocks, in their order once
/// named, to a thread that writes them, so that reading, naming and writing
/// go on side by side.
class BlockNamer {
public:
    BlockNamer(ColourNamer& namer, OutputBuffer& out, const ColourNamerMaker& makeNamer)
        : namer_(namer), out_(out), makeNamer_(makeNamer), reader_(STDIN_FILENO, maxLineLength),
          processors_(std::min(availableProcessors(), maxThreads)),
          // A terminal gets each answer as it comes.
          mayHandOut_(!out.isTerminal() && processors_ > 1),
          inputBytes_(bytesLeftIn(STDIN_FILENO))
    {
        const std::size_t perLine = namer.mostOutputBytes(0);
        const std::size_t forBytes = namer.mostOutputBytes(blockBytes) - perLine;
        mostLines_ = forBytes + perLine < blockOutputBound ? (blockOutputBound - forBytes) / perLine : 1;
        // Whoever feeds us through a pipe may wait for the answers so far;
        // a read that returns at once keeps them for later.
        reader_.setBeforeRead([this] {
            if (readable(STDIN_FILENO))
                return;
            writeAllHandedOut();
            out_.flush();
        });
    }

    bool run()
    {
        bool ended = false;
        for (;;) {
            if (outputError() != 0)
                return false;
            // What is finished goes out first, so that little is held,
            // unless no block would be left for a thread meanwhile; then
            // more is read while there is room.
            const bool mayRead = !ended && roomToRead();
            if ((!mayRead || (pool_ && pool_->waiting() > 0)) && writeFinished())
                continue;
            if (mayRead) {
                if (!readBlock(ended))
                    return false;
                continue;
            }
            if (writeFinished())
                continue;
            if (!pool_ || pool_->pending() == 0) {
                if (writer_)
                    writer_->drain();
                // Not at the end: what the writer held kept the reading back.
                if (!ended && pool_)
                    continue;
                return allGood_ && out_.error() == 0;
            }
            pool_->wait(ended || heldFull() ? 0 : mostWaiting());
        }
    }

private:
    bool shouldHandOut(const LineBlock& block)
    {
        if (!mayHandOut_)
            return false;
        // Blocks go out in order: after one handed out, all are.
        const bool pending = pool_ && pool_->pending() > 0;
        // A block at its bound says there may be more where it came from.
        if (!pending && block.lines < std::min(minLinesToHandOut, mostLines_))
            return false;
        // As many threads as the lines still to come pay for, more as more come.
        if (mayStartThreads_) {
            const std::size_t wanted = namingThreadsFor(batchWith(block), processors_);
            if (wanted > startedNamers_)
                startThreads(wanted);
        }
        return pending || pool_ != nullptr;
    }

    BatchSoFar batchWith(const LineBlock& block) const
    {
        BatchSoFar batch{linesRead_, bytesRead_, block.lines, block.bytes.size(), std::nullopt};
        if (inputBytes_) {
            const uint64_t seen = bytesRead_ + block.bytes.size();
            batch.bytesToCome = *inputBytes_ > seen ? *inputBytes_ - seen : 0;
        }
        return batch;
    }

    void startThreads(std::size_t count)
    {
        try {
            // Each thread's namer is made before the thread that uses it starts.
            for (; startedNamers_ < count; ++startedNamers_)
                threadNamers_[startedNamers_] = std::make_unique<ThreadNamer>(makeNamer_, namer_);
            if (!pool_)
                pool_ = std::make_unique<WorkerPool>(count);
            else if (!pool_->grow(count))
                mayStartThreads_ = false;  // those running carry on
        } catch (const std::system_error&) {
            // No threads to be had (a process limit, say): one does it all.
            mayStartThreads_ = false;
            if (!pool_) {
                for (auto& made : threadNamers_)
                    made.reset();
                startedNamers_ = 0;
                mayHandOut_ = false;
            }
        }
        try {
            if (pool_ && !writer_)
                writer_ = std::make_unique<BlockWriter>(out_, held_);
        } catch (const std::system_error&) {
            // The reading thread writes too.
        }
    }

    /// Names a block on the reading thread, writing as it goes; only while
    /// none is pending.
    void nameHere(const LineBlock& block)
    {
        if (writer_)
            writer_->drain();
        forEachLine(block, maxLineLength, [this](const InputLine& line) {
            allGood_ = nameLine(namer_, line) && allGood_;
            return out_.error() == 0;
        });
    }

    void handOut(const LineBlock& block)
    {
        std::unique_ptr<Block> taken;
        if (spare_.empty()) {
            taken = std::make_unique<Block>();
        } else {
            taken = std::move(spare_.back());
            spare_.pop_back();
        }
        taken->input.assign(block.bytes);
        taken->firstNumber = block.firstNumber;
        taken->lines = block.lines;
        held_.fetch_add(taken->input.size(), std::memory_order_relaxed);
        Block* named = taken.get();
        handedOut_.push_back(std::move(taken));
        pool_->submit([this, named](std::size_t thread) { nameBlock(*named, *threadNamers_[thread]); });
    }

    /// On a thread of the pool.
    void nameBlock(Block& block, ThreadNamer& with)
    {
        bool allGood = true;
        forEachLine(LineBlock{block.input, block.firstNumber, block.lines}, maxLineLength,
            [&](const InputLine& line) {
                allGood = nameLine(*with.namer, line) && allGood;
                return true;
            });
        with.out.flush();
        // The block takes the texts; the thread keeps the block's old room.
        block.output.swap(with.output);
        block.refusals.swap(with.refusals);
        with.output.clear();
        with.refusals.clear();
        block.allGood = allGood;
        held_.fetch_add(block.output.size() + block.refusals.size(), std::memory_order_relaxed);
    }

    bool heldFull() const { return held_.load(std::memory_order_relaxed) >= heldBudget; }
    std::size_t mostWaiting() const { return waitingPerThread * pool_->threads(); }

    /// Whether another block may be read: always while none is handed out.
    bool roomToRead() const { return !pool_ || (!heldFull() && pool_->waiting() < mostWaiting()); }

    /// Reads a block and names it or hands it out; false when reading failed.
    bool readBlock(bool& ended)
    {
        LineBlock block;
        const ReadStatus status = reader_.nextBlock(block, blockBytes, mostLines_);
        if (status == ReadStatus::Failed) {
            writeAllHandedOut();
            reportError("cannot read standard input: " + std::generic_category().message(reader_.error()));
            return false;
        }
        if (status == ReadStatus::End) {
            ended = true;
            return true;
        }
        if (linesRead_ == 0 && inputBytes_)
            prepareSearch(block);
        if (shouldHandOut(block))
            handOut(block);
        else
            nameHere(block);
        linesRead_ += block.lines;
        bytesRead_ += block.bytes.size();
        return true;
    }

    /// A file's first block tells about how many lines the file holds: the
    /// search builds what they pay for now, on every thread the naming will
    /// have (the threads those lines pay for, or the reading thread alone),
    /// before any of them names a line.
    void prepareSearch(const LineBlock& first)
    {
        const BatchSoFar batch = batchWith(first);
        const uint64_t lines = first.lines + linesToCome(batch);
        const std::size_t namingThreads = mayHandOut_ ? namingThreadsFor(batch, processors_) : 0;
        namer_.prepareFor(static_cast<std::size_t>(lines), static_cast<unsigned>(std::max<std::size_t>(namingThreads, 1)));
    }

    /// Writes out the oldest block handed out if it is finished.
    bool writeFinished()
    {
        if (!pool_ || !pool_->takeFinished())
            return false;
        std::unique_ptr<Block> block = std::move(handedOut_.front());
        handedOut_.pop_front();
        allGood_ = block->allGood && allGood_;
        if (writer_) {
            writer_->write(std::move(block));
            writer_->takeWritten(spare_);
            return true;
        }
        if (!block->refusals.empty())
            writeToStandardError(block->refusals);
        out_.writeThrough(block->output);
        held_.fetch_sub(block->held(), std::memory_order_relaxed);
        spare_.push_back(std::move(block));
        return true;
    }

    /// The output's error; while blocks are being written, as of the last.
    int outputError() const { return writer_ ? writer_->error() : out_.error(); }

    void writeAllHandedOut()
    {
        if (!pool_)
            return;
        while (pool_->pending() > 0) {
            if (!writeFinished())
                pool_->wait();
        }
        if (writer_)
            writer_->drain();
    }

    ColourNamer& namer_;
    OutputBuffer& out_;
    const ColourNamerMaker& makeNamer_;
    LineReader reader_;
    std::size_t processors_;
    bool mayHandOut_;
    bool mayStartThreads_ = true;
    std::optional<uint64_t> inputBytes_;  // where standard input is a regular file
    uint64_t linesRead_ = 0;
    uint64_t bytesRead_ = 0;
    std::size_t mostLines_ = 1;
    bool allGood_ = true;
    std::atomic<std::size_t> held_{0};
    // One for each thread, written before the thread starts: never moved
    // while threads read their own.
    std::array<std::unique_ptr<ThreadNamer>, maxThreads> threadNamers_;
    std::size_t startedNamers_ = 0;
    std::deque<std::unique_ptr<Block>> handedOut_;  // in the order handed out
    std::vector<std::unique_ptr<Block>> spare_;     // written, kept for their room
    // The blocks' writer, once there are threads; it ends after the pool.
    std::unique_ptr<BlockWriter> writer_;
    // Last, so that its threads end before what their jobs use goes.
    std::unique_ptr<WorkerPool> pool_;  // started on the first block worth handing out
};

} // namespace

bool nameStandardInput(ColourNamer& namer, OutputBuffer& out, const ColourNamerMaker& makeNamer)
{
    BlockNamer blocks(namer, out, makeNamer);
    return blocks.run();
}

} // namespace tintaro::cli
