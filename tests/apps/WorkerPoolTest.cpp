// The threads that name blocks of lines side by side: every job runs once,
// on one of the pool's threads, and jobs are taken back finished in the
// order they were handed in, whichever finished first; a job's exception
// reaches the one who takes it back.

#include "apps/cli/WorkerPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

namespace tintaro::cli {
namespace {

TEST(WorkerPool, RunsEveryJobOnceAndGivesThemBackInOrder)
{
    WorkerPool pool(3);
    ASSERT_EQ(pool.threads(), 3u);
    constexpr int jobs = 2000;
    std::vector<std::atomic<int>> runs(jobs);
    std::vector<std::atomic<bool>> done(jobs);
    std::atomic<bool> badThread = false;
    int takenBack = 0;
    for (int i = 0; i < jobs; ++i) {
        pool.submit([&, i](std::size_t thread) {
            if (thread >= 3)
                badThread = true;
            // Later jobs often finish before earlier ones.
            if (i % 7 == 0)
                std::this_thread::yield();
            ++runs[i];
            done[i] = true;
        });
        // Take back what is finished as we go, as the naming does.
        while (pool.takeFinished()) {
            ASSERT_TRUE(done[takenBack].load()) << "job " << takenBack << " taken back unfinished";
            ++takenBack;
        }
    }
    while (takenBack < jobs) {
        if (pool.takeFinished()) {
            ASSERT_TRUE(done[takenBack].load());
            ++takenBack;
        } else {
            pool.wait();
        }
    }
    EXPECT_EQ(pool.pending(), 0u);
    EXPECT_FALSE(pool.takeFinished());
    for (int i = 0; i < jobs; ++i)
        ASSERT_EQ(runs[i].load(), 1) << "job " << i;
    EXPECT_FALSE(badThread.load());
}

TEST(WorkerPool, ASlowJobHoldsBackOnlyTheTakingBack)
{
    WorkerPool pool(2);
    std::atomic<bool> release = false;
    std::atomic<int> laterDone = 0;
    pool.submit([&](std::size_t) {
        while (!release.load())
            std::this_thread::yield();
    });
    for (int i = 0; i < 10; ++i)
        pool.submit([&](std::size_t) { ++laterDone; });
    // The other thread does all the later jobs while the first one runs.
    while (laterDone.load() < 10)
        std::this_thread::yield();
    EXPECT_FALSE(pool.takeFinished()) << "the oldest job is still running";
    EXPECT_EQ(pool.pending(), 11u);
    EXPECT_EQ(pool.waiting(), 0u);
    release = true;
    pool.wait();
    for (int i = 0; i < 11; ++i)
        EXPECT_TRUE(pool.takeFinished()) << "job " << i;
    EXPECT_EQ(pool.pending(), 0u);
}

TEST(WorkerPool, WaitReturnsWhenFewJobsAreLeftWaiting)
{
    WorkerPool pool(1);
    std::atomic<bool> release = false;
    std::atomic<int> started = 0;
    for (int i = 0; i < 4; ++i) {
        pool.submit([&](std::size_t) {
            ++started;
            while (!release.load())
                std::this_thread::yield();
        });
    }
    while (started.load() == 0)
        std::this_thread::yield();
    EXPECT_EQ(pool.waiting(), 3u);
    // Three wait and the oldest runs: nothing to wait for below four.
    pool.wait(4);
    EXPECT_EQ(pool.pending(), 4u);
    release = true;
    while (pool.pending() > 0) {
        if (!pool.takeFinished())
            pool.wait();
    }
    EXPECT_EQ(started.load(), 4);
}

TEST(WorkerPool, GivesBackAJobsExceptionInItsTurn)
{
    WorkerPool pool(2);
    std::atomic<int> finished = 0;
    pool.submit([&](std::size_t) { ++finished; });
    pool.submit([](std::size_t) { throw std::runtime_error("job failed"); });
    pool.submit([&](std::size_t) { ++finished; });
    std::vector<bool> outcomes;
    while (pool.pending() > 0) {
        try {
            if (!pool.takeFinished()) {
                pool.wait();
                continue;
            }
            outcomes.push_back(true);
        } catch (const std::runtime_error&) {
            outcomes.push_back(false);
        }
    }
    EXPECT_EQ(outcomes, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(finished.load(), 2);
    // And runs again afterwards.
    pool.submit([&](std::size_t) { ++finished; });
    pool.wait();
    EXPECT_TRUE(pool.takeFinished());
    EXPECT_EQ(finished.load(), 3);
}

TEST(WorkerPool, ThreadsAddedWhileJobsWaitTakeThemUp)
{
    // The first job waits for the second, which only a thread added later
    // can start: with one thread the first gives up after its time.
    WorkerPool pool(1);
    std::atomic<bool> secondRan = false;
    std::atomic<bool> firstReleased = false;
    std::atomic<std::size_t> secondThread = 0;
    std::atomic<bool> firstStarted = false;
    pool.submit([&](std::size_t) {
        firstStarted = true;
        for (int i = 0; i < 10'000 && !secondRan; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        firstReleased = secondRan.load();
    });
    pool.submit([&](std::size_t thread) {
        secondThread = thread;
        secondRan = true;
    });
    // The one thread there is holds the first job.
    while (!firstStarted)
        std::this_thread::yield();
    ASSERT_TRUE(pool.grow(3));
    EXPECT_EQ(pool.threads(), 3u);
    while (pool.pending() > 0) {
        if (!pool.takeFinished())
            pool.wait();
    }
    EXPECT_TRUE(firstReleased.load());
    EXPECT_GE(secondThread.load(), 1u);
    EXPECT_LT(secondThread.load(), 3u);
    // Growing to no more than it has starts nothing.
    EXPECT_TRUE(pool.grow(2));
    EXPECT_EQ(pool.threads(), 3u);
}

TEST(WorkerPool, EndsWithJobsStillWaiting)
{
    std::atomic<int> runs = 0;
    {
        WorkerPool pool(1);
        for (int i = 0; i < 100; ++i)
            pool.submit([&](std::size_t) { ++runs; });
    }
    // The running ones finished, the others were dropped; nothing hangs.
    EXPECT_LE(runs.load(), 100);
}

} // namespace
} // namespace tintaro::cli
