#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace tintaro::cli {

/// Threads that do jobs in the order they are handed in, each on whichever
/// thread is free, while the one thread that hands them in takes them back
/// finished in that same order: work done side by side whose results go
/// out in sequence. A job that takes long holds back the taking back of
/// those after it, not their doing.
class WorkerPool {
public:
    /// A job, given the index of the thread that runs it (0 to threads() -
    /// 1), so that it can use what that thread keeps for itself.
    using Job = std::function<void(std::size_t thread)>;

    /// `threads` threads, at least one; std::system_error when one cannot
    /// be started (the others are stopped first).
    explicit WorkerPool(std::size_t threads);
    /// Jobs not started are dropped; those running finish first.
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    std::size_t threads() const { return threads_.size(); }
    /// Starts more threads, up to `threads` in all, while jobs go on; false
    /// when one cannot be started (those running carry on).
    bool grow(std::size_t threads);

    void submit(Job job);
    /// Jobs handed in and not taken back.
    std::size_t pending() const;
    /// Jobs handed in that no thread has started yet.
    std::size_t waiting() const;
    /// Takes back the oldest pending job if it has finished: true then. What
    /// it threw is thrown here.
    bool takeFinished();
    /// Returns once the oldest pending job has finished, or fewer than
    /// `waitingBelow` jobs wait to start, or none is pending.
    void wait(std::size_t waitingBelow = 0);

private:
    struct Entry {
        Job job;
        bool finished = false;
        std::exception_ptr failure;
    };

    void stop();
    void work(std::size_t index);

    mutable std::mutex mutex_;
    std::condition_variable work_;      // a job to start, or the stop
    std::condition_variable progress_;  // what wait() waits for
    // Pending jobs, oldest first: the first `started_` have been started.
    // A deque keeps each entry in place while others come and go.
    std::deque<Entry> entries_;
    std::size_t started_ = 0;
    bool takerWaiting_ = false;
    std::size_t wakeBelow_ = 0;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

/// The processors this process may run on (its affinity mask), at least 1.
std::size_t availableProcessors();

} // namespace tintaro::cli
