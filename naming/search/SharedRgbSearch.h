#pragma once

// The RGB search of a table that many users share, made on the first naming
// rather than with the table: a table read only to list its problems or to
// complete names never pays for it. Safe from any thread.

#include "naming/search/RgbSearch.h"

#include <atomic>
#include <memory>
#include <mutex>

namespace tintaro::naming {

class SharedRgbSearch {
public:
    /// Over `table`, which must outlive the holder and not change.
    explicit SharedRgbSearch(const ColourTable& table) : table_(table) {}
    SharedRgbSearch(const SharedRgbSearch&) = delete;
    SharedRgbSearch& operator=(const SharedRgbSearch&) = delete;

    /// The search, made now if no one has made it yet.
    const RgbSearch& get() const
    {
        if (const RgbSearch* made = ready_.load(std::memory_order_acquire))
            return *made;
        const std::lock_guard<std::mutex> lock(making_);
        if (!search_) {
            search_ = std::make_unique<RgbSearch>(table_);
            ready_.store(search_.get(), std::memory_order_release);
        }
        return *search_;
    }

private:
    const ColourTable& table_;
    mutable std::mutex making_;
    mutable std::unique_ptr<RgbSearch> search_;
    mutable std::atomic<const RgbSearch*> ready_ {nullptr};
};

} // namespace tintaro::naming
