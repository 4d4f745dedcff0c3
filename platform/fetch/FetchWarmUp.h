#pragma once

#include <thread>

namespace tintaro::platform {

/// Loads libcurl and initialises it on a thread of its own while the caller
/// goes on, so that a fetch made soon after (a page checking for updates
/// while it is provided, before the panel's first frame) does not wait for
/// the library and the two dozen libraries it brings. The loading is the
/// same once-only loading every fetch uses; the thread is joined when the
/// warm-up ends.
class FetchWarmUp {
public:
    FetchWarmUp();

private:
    std::jthread thread_;
};

} // namespace tintaro::platform
