#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace tintaro::cli {

/// A few threads that work on the parts of one job beside the calling
/// thread: run() hands out the parts and returns when every part is done.
class WorkerPool {
public:
    /// `threads` threads besides the caller's; std::system_error when one
    /// cannot be started (the others are stopped first).
    explicit WorkerPool(std::size_t threads);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    /// How many parts run() can run at once: the threads and the caller.
    std::size_t size() const { return threads_.size() + 1; }

    /// Runs part(0) to part(count - 1), at most size() of them, side by
    /// side; part 0 on the calling thread. Returns when all have returned;
    /// the first exception a part threw is thrown again here.
    void run(std::size_t count, const std::function<void(std::size_t)>& part);

private:
    void stop();
    void work(std::size_t index);
    void runPart(std::size_t index);

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    const std::function<void(std::size_t)>* part_ = nullptr;
    std::size_t count_ = 0;
    std::size_t pending_ = 0;
    uint64_t generation_ = 0;
    bool stopping_ = false;
    std::exception_ptr failure_;
    std::vector<std::thread> threads_;
};

/// The processors this process may run on (its affinity mask), at least 1.
std::size_t availableProcessors();

} // namespace tintaro::cli
