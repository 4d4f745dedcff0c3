/*
 * Wakes parked helper threads for one job at a time, runs it on the calling thread too, and
 * returns when the last helper is done. Calls to run must not overlap, as they share one job
 * pointer, round number and running count under the mutex.
 */
#include "naming/search/ThreadTeam.h"

#include <exception>

namespace tintaro::naming {

ThreadTeam::ThreadTeam(unsigned size)
{
    try {
        helpers_.reserve(size > 1 ? size - 1 : 0);
        for (unsigned i = 1; i < size; ++i)
            helpers_.emplace_back([this] { help(); });
    } catch (const std::exception&) {
        // No thread, or no room for one: the team is those started.
    }
}

ThreadTeam::~ThreadTeam()
{
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    started_.notify_all();
    for (std::thread& helper : helpers_)
        helper.join();
}

void ThreadTeam::run(const std::function<void()>& job)
{
    {
        const std::lock_guard lock(mutex_);
        job_ = &job;
        running_ = helpers_.size();
        ++round_;
    }
    started_.notify_all();
    job();
    std::unique_lock lock(mutex_);
    finished_.wait(lock, [this] { return running_ == 0; });
    job_ = nullptr;
}

void ThreadTeam::help()
{
    std::size_t done = 0;
    std::unique_lock lock(mutex_);
    for (;;) {
        // Comparing rounds lets a helper that first gets here after round 1 was announced (1
        // against its 0) still join it, as the running count expects.
        started_.wait(lock, [&] { return stopping_ || round_ != done; });
        if (stopping_)
            return;
        done = round_;
        const std::function<void()>& job = *job_;
        lock.unlock();
        job();
        lock.lock();
        if (--running_ == 0)
            finished_.notify_one();
    }
}

} // namespace tintaro::naming
