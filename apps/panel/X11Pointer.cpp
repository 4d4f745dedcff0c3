/*
 * Reads the pointer from the X server's core events, in root window coordinates, and moves it in
 * the same coordinates. The constructor finds the window's root and installs the object as a
 * native event filter; nativeEventFilter() then sees events before Qt translates them, hands
 * motion and presses for that window to the handlers and lets the rest through. Without a
 * connection no filter is installed, position() is empty and warpTo() does nothing.
 */
#include "apps/panel/X11Pointer.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>

namespace tintaro::panel {

namespace {

// Buttons 4 to 7 are the wheel's, which neither picks nor cancels.
bool isWheel(std::uint8_t button)
{
    return button >= 4 && button <= 7;
}

} // namespace

X11Pointer::X11Pointer(const QWindow& window, Handlers handlers) : handlers_(std::move(handlers))
{
    const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return;
    window_ = xcb_window_t(window.winId());
    xcb_get_geometry_reply_t* geometry
        = xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window_), nullptr);
    if (!geometry)
        return;
    // Set only once the geometry has arrived: a non-null connection_ tells the other methods that
    // root_ is known, and the destructor that there is a filter to remove.
    connection_ = connection;
    root_ = geometry->root;
    std::free(geometry);
    QCoreApplication::instance()->installNativeEventFilter(this);
}

X11Pointer::~X11Pointer()
{
    if (connection_ && QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

std::optional<QPoint> X11Pointer::position() const
{
    if (!connection_)
        return std::nullopt;
    xcb_query_pointer_reply_t* pointer
        = xcb_query_pointer_reply(connection_, xcb_query_pointer(connection_, root_), nullptr);
    if (!pointer)
        return std::nullopt;
    // On another X screen the coordinates would belong to a different root, so they are dropped.
    const std::optional<QPoint> at
        = pointer->same_screen ? std::optional<QPoint>(QPoint(pointer->root_x, pointer->root_y)) : std::nullopt;
    std::free(pointer);
    return at;
}

void X11Pointer::warpTo(QPoint pixel) const
{
    if (!connection_)
        return;
    // With no source window the move is unconditional, and root_ as destination makes the
    // coordinates absolute.
    xcb_warp_pointer(connection_, XCB_NONE, root_, 0, 0, 0, 0, std::int16_t(pixel.x()), std::int16_t(pixel.y()));
    xcb_flush(connection_);
}

bool X11Pointer::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The pointer grab reports core events to the grab window; motion and
    // presses share one layout.
    const std::uint8_t type = event->response_type & 0x7f;
    if (type != XCB_MOTION_NOTIFY && type != XCB_BUTTON_PRESS)
        return false;
    const auto* pointer = reinterpret_cast<const xcb_button_press_event_t*>(event);
    if (pointer->event != window_ || pointer->root != root_ || !pointer->same_screen)
        return false;
    const QPoint at(pointer->root_x, pointer->root_y);
    if (type == XCB_MOTION_NOTIFY) {
        if (handlers_.moved)
            handlers_.moved(at);
        // True keeps the event from Qt, so the window gets no mouse event for it as well.
        return true;
    }
    if (isWheel(pointer->detail))
        return false;
    // Button 1 picks; 2, 3, 8 and above cancel.
    if (handlers_.pressed)
        handlers_.pressed(at, pointer->detail == XCB_BUTTON_INDEX_1 ? Press::Pick : Press::Cancel);
    return true;
}

} // namespace tintaro::panel
