#pragma once

// Whether the panel can have a window system, decided before Qt is asked:
// Qt aborts the process when its platform plug-in cannot start, and the
// panel's command line must work (and fail with a message) without one.

#include <QtGlobal>

#include <optional>
#include <string>

namespace tintaro::panel {

/// Why there is no window system to start, from the environment alone; nothing
/// when there may be one. QT_QPA_PLATFORM set is trusted (offscreen needs no
/// display); otherwise DISPLAY or WAYLAND_DISPLAY must be set.
std::optional<std::string> missingWindowSystem();

/// For a run that can do without a window system (a pick through the
/// desktop portal): why none of the displays the environment names
/// answers, asked of the displays themselves (an X server at DISPLAY, a
/// Wayland compositor's socket at WAYLAND_DISPLAY); nothing when one does,
/// or when QT_QPA_PLATFORM is set, which is trusted.
std::optional<std::string> unansweredDisplay();

/// Why a run that made no window system has no display, in words for a
/// message: none is set, or the ones set do not answer.
std::string whyNoDisplay();

/// Keeps Qt's start-up of its window system from aborting: while it lives,
/// Qt's messages are held back, and the fatal one Qt gives when no platform
/// plug-in starts (a display that cannot be reached, an unknown
/// QT_QPA_PLATFORM) ends the process with status 1 and one line on standard
/// error that says why, instead of an abort. Once the application object
/// is made, `started` hands the messages held back to the handler that was
/// in place and puts it back.
class WindowSystemStartGuard {
public:
    WindowSystemStartGuard();
    ~WindowSystemStartGuard();
    WindowSystemStartGuard(const WindowSystemStartGuard&) = delete;
    WindowSystemStartGuard& operator=(const WindowSystemStartGuard&) = delete;

    void started();

private:
    QtMessageHandler previous_;
    bool active_ = true;
};

} // namespace tintaro::panel
