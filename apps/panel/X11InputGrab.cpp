/*
 * Takes the X server's pointer and keyboard for a pick in two steps, over the connection Qt
 * already has open. holdQueued() grabs both on the root window in synchronous mode, which freezes
 * them; holdFor() grabs them again on the pick window in asynchronous mode, which sets the queued
 * events flowing. held_ remembers that a grab succeeded at either step, so release() knows whether
 * there is something to undo. Without an X connection both hold calls return false.
 */
#include "apps/panel/X11InputGrab.h"

#include <QGuiApplication>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>

namespace tintaro::panel {

namespace {

// The crosshair of the X cursor font (XC_crosshair), and its mask.
constexpr std::uint16_t crosshairGlyph = 34;

constexpr std::uint32_t pointerEvents = XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE
    | XCB_EVENT_MASK_POINTER_MOTION | XCB_EVENT_MASK_ENTER_WINDOW | XCB_EVENT_MASK_LEAVE_WINDOW;

xcb_connection_t* connectionOfThisApplication()
{
    const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

} // namespace

X11InputGrab::X11InputGrab() : connection_(connectionOfThisApplication()) {}

X11InputGrab::~X11InputGrab()
{
    release();
    if (connection_ && cursor_) {
        xcb_free_cursor(connection_, cursor_);
        xcb_flush(connection_);
    }
}

bool X11InputGrab::grabPointer(std::uint32_t window, bool queue)
{
    // The keyboard mode stays asynchronous whatever queue says, so this request neither freezes
    // nor thaws the keyboard; grabKeyboard() does that.
    const auto cookie = xcb_grab_pointer(connection_, 0, window, pointerEvents,
        queue ? XCB_GRAB_MODE_SYNC : XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC, XCB_NONE, cursor_,
        XCB_CURRENT_TIME);
    xcb_grab_pointer_reply_t* reply = xcb_grab_pointer_reply(connection_, cookie, nullptr);
    const bool held = reply && reply->status == XCB_GRAB_STATUS_SUCCESS;
    std::free(reply);
    // A failed later attempt must not clear this: with the root grab held and the window grab
    // refused, release() still has to ungrab.
    held_ = held_ || held;
    return held;
}

bool X11InputGrab::grabKeyboard(std::uint32_t window, bool queue)
{
    const auto cookie = xcb_grab_keyboard(connection_, 0, window, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC,
        queue ? XCB_GRAB_MODE_SYNC : XCB_GRAB_MODE_ASYNC);
    xcb_grab_keyboard_reply_t* reply = xcb_grab_keyboard_reply(connection_, cookie, nullptr);
    const bool held = reply && reply->status == XCB_GRAB_STATUS_SUCCESS;
    std::free(reply);
    held_ = held_ || held;
    return held;
}

bool X11InputGrab::holdQueued(const QWindow& window)
{
    if (!connection_)
        return false;
    xcb_get_geometry_reply_t* geometry
        = xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, xcb_window_t(window.winId())), nullptr);
    if (!geometry)
        return false;
    root_ = geometry->root;
    std::free(geometry);
    if (!cursor_) {
        const xcb_font_t font = xcb_generate_id(connection_);
        xcb_open_font(connection_, font, 6, "cursor");
        cursor_ = xcb_generate_id(connection_);
        xcb_create_glyph_cursor(connection_, cursor_, font, font, crosshairGlyph, crosshairGlyph + 1, 0, 0, 0,
            0xffff, 0xffff, 0xffff);
        // The cursor outlives the font it was made from, so the font can go at once.
        xcb_close_font(connection_, font);
    }
    // Both are tried before the results are joined: a refused pointer must not skip the keyboard.
    const bool pointer = grabPointer(root_, true);
    const bool keyboard = grabKeyboard(root_, true);
    return pointer && keyboard;
}

bool X11InputGrab::holdFor(const QWindow& window)
{
    if (!connection_)
        return false;
    const auto id = xcb_window_t(window.winId());
    // A grab of ours taken over by another of ours: what the server queued
    // under the first goes to the window of the second.
    pointerOnWindow_ = pointerOnWindow_ || grabPointer(id, false);
    // If one call gets the pointer but not the keyboard, the next asks only for the keyboard.
    keyboardOnWindow_ = keyboardOnWindow_ || grabKeyboard(id, false);
    return heldForWindow();
}

void X11InputGrab::release()
{
    if (!connection_ || !held_)
        return;
    // Ungrabbing what this client does not hold has no effect, so one flag serves for both.
    xcb_ungrab_pointer(connection_, XCB_CURRENT_TIME);
    xcb_ungrab_keyboard(connection_, XCB_CURRENT_TIME);
    xcb_flush(connection_);
    held_ = false;
    pointerOnWindow_ = false;
    keyboardOnWindow_ = false;
}

} // namespace tintaro::panel
