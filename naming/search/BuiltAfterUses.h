#pragma once

// A search structure that pays for itself only after enough searches: each
// search that goes without it counts, the first one past the count builds it
// while searches on other threads carry on without it, and once built every
// search finds it with one atomic load. Private to naming/.

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <mutex>
#include <optional>

namespace tintaro::naming {

template <typename T>
class BuiltAfterUses {
public:
    BuiltAfterUses() = default;
    BuiltAfterUses(const BuiltAfterUses&) = delete;
    BuiltAfterUses& operator=(const BuiltAfterUses&) = delete;

    /// The value once built, else null.
    const T* built() const { return ready_.load(std::memory_order_acquire); }

    /// Counts one use that went without the value. True for the one use past
    /// `usesBefore` that is to build it now; the others carry on without. A
    /// plain load and store keep the count cheap: a count lost between
    /// threads only delays the build.
    bool claim(std::size_t usesBefore)
    {
        // A large count is added to in steps, each thread counting its own
        // uses first: threads that all wrote the shared count at every use
        // would take its line from one another. A thread's uncounted uses
        // (less than a step, 1/kCountSteps of the count) only delay the build.
        const std::size_t step = usesBefore / kCountSteps;
        if (step > 1) {
            thread_local LocalCount local;
            if (local.owner != this)
                local = {this, 0};
            if (++local.uses < step)
                return false;
            local.uses = 0;
        }
        const std::size_t uses = uses_.load(std::memory_order_relaxed);
        if (uses < usesBefore) {
            uses_.store(uses + std::max<std::size_t>(step, 1), std::memory_order_relaxed);
            return false;
        }
        // While one builds, the others only read: an exchange each would
        // take the line from every other thread at every search.
        if (claimed_.load(std::memory_order_relaxed))
            return false;
        return !claimed_.exchange(true, std::memory_order_acq_rel);
    }

    /// The value, made by `make()` unless it is made already; a caller that
    /// comes while another makes it waits for that one. What `make()` throws
    /// is thrown here, and nothing is kept: a later call tries again.
    template <typename Make>
    const T& build(const Make& make)
    {
        if (const T* value = built())
            return *value;
        const std::lock_guard<std::mutex> lock(making_);
        if (!value_) {
            value_.emplace(make());
            ready_.store(&*value_, std::memory_order_release);
        }
        return *value_;
    }

    /// The same, for a value that only saves time: when making it fails (no
    /// memory, no thread), null, and the claim is given back, so that the
    /// value is tried again once another `usesBefore` uses have gone without.
    template <typename Make>
    const T* tryBuild(const Make& make) noexcept
    {
        try {
            return &build(make);
        } catch (...) {
            uses_.store(0, std::memory_order_relaxed);
            claimed_.store(false, std::memory_order_release);
            return nullptr;
        }
    }

private:
    static constexpr std::size_t kCountSteps = 256;
    // The uses one thread has made of one value and not yet counted.
    struct LocalCount {
        const void* owner = nullptr;
        std::size_t uses = 0;
    };

    // Not std::call_once: after a throw, libstdc++'s may leave the next caller waiting.
    std::mutex making_;
    std::atomic<const T*> ready_ {nullptr};
    // Written by the searches while ready_ is read by them all: on a cache
    // line of its own, so that the reads stay in every thread's cache.
    alignas(64) std::atomic<std::size_t> uses_ {0};
    std::atomic<bool> claimed_ {false};
    std::optional<T> value_;
};

} // namespace tintaro::naming
