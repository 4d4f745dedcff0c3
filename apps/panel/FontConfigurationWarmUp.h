#pragma once

#include <fontconfig/fontconfig.h>

#include <system_error>
#include <thread>

namespace tintaro::panel {

/// Reads the system's font configuration (fontconfig: its configuration
/// files and font caches, 2 to 3 ms) on a thread of its own while the
/// panel starts, so that Qt's font database finds it loaded when the
/// window first measures a text instead of reading it before the first
/// frame. Loading it is safe from any thread; if both get there first,
/// fontconfig keeps one and drops the other. Joined when it goes.
class FontConfigurationWarmUp {
public:
    FontConfigurationWarmUp()
    {
        try {
            thread_ = std::jthread([] { FcInit(); });
        } catch (const std::system_error&) {
            // No thread: Qt reads the configuration itself when it needs it.
        }
    }

private:
    std::jthread thread_;
};

} // namespace tintaro::panel
