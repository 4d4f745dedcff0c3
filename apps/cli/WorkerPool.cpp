/*
 * Runs submitted jobs on a set of threads and gives back their outcomes in the order of
 * submission. Entries stay queued from submit() until takeFinished() removes them; the first
 * started_ of them have been picked up by workers, the rest are waiting. One mutex guards the
 * queue and its counters, and jobs run with it released. Workers sleep on work_, the taker on
 * progress_.
 */
#include "apps/cli/WorkerPool.h"

#include <cassert>
#include <system_error>
#include <utility>
#include <sched.h>

namespace tintaro::cli {

WorkerPool::WorkerPool(std::size_t threads)
{
    assert(threads > 0 && "a pool without threads would never do a job");
    try {
        threads_.reserve(threads);
        for (std::size_t i = 0; i < threads; ++i)
            threads_.emplace_back([this, i] { work(i); });
    } catch (...) {
        // The threads started so far must end before their pool does.
        stop();
        // The destructor does not run for an object whose constructor threw, and destroying a
        // std::thread that is still joinable ends the program, hence the stop() before this.
        throw;
    }
}

bool WorkerPool::grow(std::size_t threads)
{
    // Only the owner's thread touches threads_: the workers know their index.
    try {
        // The pool never shrinks: a count at or below the present one changes nothing. When a
        // thread cannot be started, those already running stay in use.
        threads_.reserve(threads);
        while (threads_.size() < threads) {
            const std::size_t i = threads_.size();
            threads_.emplace_back([this, i] { work(i); });
        }
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

WorkerPool::~WorkerPool()
{
    stop();
}

void WorkerPool::stop()
{
    {
        const std::lock_guard lock(mutex_);
        // Set under the mutex, so that a worker about to sleep cannot miss the wake-up. Running
        // jobs are finished before the join returns, but waiting ones are dropped.
        stopping_ = true;
    }
    work_.notify_all();
    for (std::thread& thread : threads_)
        thread.join();
    threads_.clear();
}

void WorkerPool::work(std::size_t index)
{
    std::unique_lock lock(mutex_);
    for (;;) {
        work_.wait(lock, [&] { return stopping_ || started_ < entries_.size(); });
        if (stopping_)
            return;
        // The reference is used again after the job has run unlocked, so the container must keep
        // it valid while entries are added behind and finished ones removed in front, as
        // std::deque does.
        Entry& entry = entries_[started_++];
        // With 5 entries of which 3 are started, 2 are waiting, which wakes a taker that asked for
        // fewer than 3.
        if (takerWaiting_ && entries_.size() - started_ < wakeBelow_)
            progress_.notify_one();
        Job job = std::move(entry.job);
        lock.unlock();
        std::exception_ptr failure;
        try {
            job(index);
        } catch (...) {
            failure = std::current_exception();
        }
        // Destroys what the job captured before the entry is marked finished, and outside the
        // lock.
        job = nullptr;
        lock.lock();
        entry.finished = true;
        entry.failure = std::move(failure);
        if (takerWaiting_ && &entry == &entries_.front())
            progress_.notify_one();
    }
}

void WorkerPool::submit(Job job)
{
    {
        const std::lock_guard lock(mutex_);
        entries_.push_back(Entry{std::move(job), false, nullptr});
    }
    work_.notify_one();
}

std::size_t WorkerPool::pending() const
{
    const std::lock_guard lock(mutex_);
    return entries_.size();
}

std::size_t WorkerPool::waiting() const
{
    const std::lock_guard lock(mutex_);
    return entries_.size() - started_;
}

bool WorkerPool::takeFinished()
{
    std::exception_ptr failure;
    {
        const std::lock_guard lock(mutex_);
        // A job that finished early is held back until those submitted before it have been taken.
        if (entries_.empty() || !entries_.front().finished)
            return false;
        failure = std::move(entries_.front().failure);
        entries_.pop_front();
        // The removed entry was a started one, so the count drops with it and still marks the
        // first waiting entry.
        --started_;
    }
    // Thrown after the entry is gone and the lock released, so the next call goes on with the
    // following job.
    if (failure)
        std::rethrow_exception(failure);
    return true;
}

void WorkerPool::wait(std::size_t waitingBelow)
{
    std::unique_lock lock(mutex_);
    takerWaiting_ = true;
    wakeBelow_ = waitingBelow;
    // Returns at once when the queue is empty. With waitingBelow 0 the last condition never holds,
    // so only a finished front entry ends the wait.
    progress_.wait(lock, [&] {
        return entries_.empty() || entries_.front().finished || entries_.size() - started_ < waitingBelow;
    });
    takerWaiting_ = false;
}

std::size_t availableProcessors()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    // Counts the processors this process may run on, which can be fewer than the machine has.
    if (sched_getaffinity(0, sizeof set, &set) == 0) {
        const int count = CPU_COUNT(&set);
        if (count > 0)
            return static_cast<std::size_t>(count);
    }
    const unsigned reported = std::thread::hardware_concurrency();
    // hardware_concurrency() may return 0 when the number is unknown; a pool needs at least one
    // thread.
    return reported > 0 ? reported : 1;
}

} // namespace tintaro::cli
