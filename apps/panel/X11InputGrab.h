#pragma once

#include <cstdint>

class QWindow;
struct xcb_connection_t;

namespace tintaro::panel {

/// The X server's pointer and keyboard, held for one pick.
///
/// A pick holds them from its very start, before its window is on the
/// screen: first on the root window with the server told to queue every
/// pointer and key event (a synchronous grab), so that a click or a key
/// made early waits in the server instead of going to the window under the
/// pointer; then on the pick window, which takes over the grab (same
/// client) and receives the queued events in order, as Qt events. Released
/// with the object, or when the connection closes.
class X11InputGrab {
public:
    X11InputGrab();
    X11InputGrab(const X11InputGrab&) = delete;
    X11InputGrab& operator=(const X11InputGrab&) = delete;
    ~X11InputGrab();

    /// Holds both on the root window of `window`'s screen, events queued;
    /// `window` need not be on the screen yet. False when another client
    /// holds them (a menu left open): the pick window then takes them when
    /// it can.
    bool holdQueued(const QWindow& window);
    /// Holds both on `window`, which must be on the screen, and lets the
    /// queued events go to it. True once both are held; call again until then.
    bool holdFor(const QWindow& window);
    bool heldForWindow() const { return pointerOnWindow_ && keyboardOnWindow_; }
    /// Lets go of both; events queued and not yet given go where they would
    /// have gone without the pick.
    void release();

private:
    bool grabPointer(std::uint32_t window, bool queue);
    bool grabKeyboard(std::uint32_t window, bool queue);

    xcb_connection_t* connection_ = nullptr;
    std::uint32_t root_ = 0;
    std::uint32_t cursor_ = 0;
    bool held_ = false;
    bool pointerOnWindow_ = false;
    bool keyboardOnWindow_ = false;
};

} // namespace tintaro::panel
