#pragma once

// Threads that do each job together, the caller's among them: a job runs
// once on every thread of the team at the same time, each taking its share
// (as from a shared counter), and run() returns once all have finished it.
// For work in steps that each need the one before done, without starting
// threads for every step. Private to naming/.

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace tintaro::naming {

class ThreadTeam {
public:
    /// Up to `size` threads, the caller's included; fewer where a thread
    /// cannot be started (the team then does with those it has).
    explicit ThreadTeam(unsigned size);
    ~ThreadTeam();
    ThreadTeam(const ThreadTeam&) = delete;
    ThreadTeam& operator=(const ThreadTeam&) = delete;

    std::size_t size() const { return helpers_.size() + 1; }

    /// Runs `job` on every thread of the team, the caller's too, and returns
    /// once each has returned from it. `job` must not throw.
    void run(const std::function<void()>& job);

private:
    void help();

    std::mutex mutex_;
    std::condition_variable started_;   // a job to run, or the end
    std::condition_variable finished_;  // every helper done with the job
    const std::function<void()>* job_ = nullptr;
    std::size_t round_ = 0;             // jobs handed out so far
    std::size_t running_ = 0;           // helpers still in the job
    bool stopping_ = false;
    std::vector<std::thread> helpers_;
};

} // namespace tintaro::naming
