/*
 * Runs one job at a time on a fixed set of threads, the caller taking part 0 and the threads the
 * parts from 1 up. run() publishes the job under the mutex and raises generation_, by which a
 * waiting thread recognises new work; the thread that brings pending_ to zero wakes the caller.
 * The part function is only borrowed, so run() waits for that zero before it returns or throws.
 * Calls to run() must not overlap, as they share the same job fields.
 */
#include "apps/cli/WorkerPool.h"

#include <cassert>
#include <utility>
#include <sched.h>

namespace tintaro::cli {

WorkerPool::WorkerPool(std::size_t threads)
{
    try {
        threads_.reserve(threads);
        for (std::size_t i = 0; i < threads; ++i)
            threads_.emplace_back([this, i] { work(i + 1); });
    } catch (...) {
        // The threads started so far must end before their pool does.
        stop();
        throw;
    }
}

WorkerPool::~WorkerPool()
{
    stop();
}

void WorkerPool::stop()
{
    {
        // Setting the flag under the mutex keeps a thread that has just tested its wait condition
        // from missing the wake-up.
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& thread : threads_)
        thread.join();
    threads_.clear();
}

void WorkerPool::runPart(std::size_t index)
{
    // An exception leaving a thread's function would end the process. Part 0 is caught as well, so
    // that run() still waits for the others.
    try {
        (*part_)(index);
    } catch (...) {
        const std::lock_guard lock(mutex_);
        if (!failure_)
            failure_ = std::current_exception();
    }
}

void WorkerPool::work(std::size_t index)
{
    uint64_t seen = 0;
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stopping_ || generation_ != seen; });
        if (stopping_)
            return;
        seen = generation_;
        // With 5 threads and a count of 3, threads 3 to 5 go back to waiting; pending_ starts at 2
        // and covers threads 1 and 2 only.
        if (index >= count_)
            continue;
        lock.unlock();
        runPart(index);
        lock.lock();
        if (--pending_ == 0)
            done_.notify_one();
    }
}

void WorkerPool::run(std::size_t count, const std::function<void(std::size_t)>& part)
{
    assert(count <= size() && "more parts than the pool runs at once");
    if (count == 0)
        return;
    {
        const std::lock_guard lock(mutex_);
        part_ = &part;
        count_ = count;
        pending_ = count - 1;
        failure_ = nullptr;
        ++generation_;
    }
    if (count > 1)
        wake_.notify_all();
    runPart(0);
    std::unique_lock lock(mutex_);
    done_.wait(lock, [&] { return pending_ == 0; });
    part_ = nullptr;
    if (failure_)
        std::rethrow_exception(std::exchange(failure_, nullptr));
}

std::size_t availableProcessors()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) {
        const int count = CPU_COUNT(&set);
        if (count > 0)
            return static_cast<std::size_t>(count);
    }
    const unsigned reported = std::thread::hardware_concurrency();
    return reported > 0 ? reported : 1;
}

} // namespace tintaro::cli
