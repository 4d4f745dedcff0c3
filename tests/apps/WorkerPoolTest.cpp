// The threads that name large batches side by side: every part runs once,
// part 0 on the caller's thread, and a part's exception reaches the caller.

#include "apps/cli/WorkerPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

namespace tintaro::cli {
namespace {

TEST(WorkerPool, RunsEveryPartOnceAndReturnsWhenAllAreDone)
{
    WorkerPool pool(3);
    ASSERT_EQ(pool.size(), 4u);
    // Many runs of every size in turn, as batch after batch does.
    for (int round = 0; round < 300; ++round) {
        const std::size_t count = 1 + static_cast<std::size_t>(round) % pool.size();
        std::vector<std::atomic<int>> runs(pool.size());
        std::thread::id partZero;
        pool.run(count, [&](std::size_t i) {
            if (i == 0)
                partZero = std::this_thread::get_id();
            ++runs[i];
        });
        for (std::size_t i = 0; i < pool.size(); ++i)
            ASSERT_EQ(runs[i].load(), i < count ? 1 : 0) << "round " << round << ", part " << i;
        ASSERT_EQ(partZero, std::this_thread::get_id());
    }
}

TEST(WorkerPool, PartsRunSideBySide)
{
    WorkerPool pool(2);
    // Each part waits until all three have started: run() returns only if
    // they run at once.
    std::atomic<int> started = 0;
    pool.run(3, [&](std::size_t) {
        ++started;
        while (started.load() < 3)
            std::this_thread::yield();
    });
    EXPECT_EQ(started.load(), 3);
}

TEST(WorkerPool, GivesTheCallerAPartsException)
{
    WorkerPool pool(2);
    for (const std::size_t failing : {0u, 2u}) {
        std::atomic<int> finished = 0;
        EXPECT_THROW(pool.run(3,
                         [&](std::size_t i) {
                             if (i == failing)
                                 throw std::runtime_error("part failed");
                             ++finished;
                         }),
            std::runtime_error);
        EXPECT_EQ(finished.load(), 2);
    }
    // And runs again afterwards.
    std::atomic<int> runs = 0;
    pool.run(3, [&](std::size_t) { ++runs; });
    EXPECT_EQ(runs.load(), 3);
}

TEST(WorkerPool, WithoutThreadsRunsThePartOnTheCaller)
{
    WorkerPool pool(0);
    ASSERT_EQ(pool.size(), 1u);
    int runs = 0;
    pool.run(1, [&](std::size_t i) { runs += static_cast<int>(i) + 1; });
    EXPECT_EQ(runs, 1);
}

} // namespace
} // namespace tintaro::cli
