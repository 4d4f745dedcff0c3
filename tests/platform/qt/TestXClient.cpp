/*
 * Speaks to an X server over one xcb connection that lasts as long as the object. A failed connect
 * leaves the object without a connection: showing a dot then gives false and the pointer comes
 * back empty. Both calls wait for a reply from the server, so a test sees settled state and not
 * requests still queued.
 */
#include "TestXClient.h"

#include <xcb/xcb.h>

#include <cstdlib>

namespace tintaro::qttest {

TestXClient::TestXClient(const std::string& display)
{
    xcb_connection_t* connection = xcb_connect(display.c_str(), nullptr);
    // xcb_connect returns an object even when it fails, and that object too must be released with
    // xcb_disconnect.
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return;
    }
    connection_ = connection;
    root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
}

TestXClient::~TestXClient()
{
    if (connection_)
        xcb_disconnect(connection_);
}

bool TestXClient::showDot(QPoint pixel, std::uint32_t rgb)
{
    if (!connection_)
        return false;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
    const xcb_window_t dot = xcb_generate_id(connection_);
    // The values in the order of their mask bits. A 24-bit TrueColor pixel is 0xRRGGBB.
    const std::uint32_t values[] = {rgb, 1};
    xcb_create_window(connection_, XCB_COPY_FROM_PARENT, dot, screen->root, std::int16_t(pixel.x()),
        std::int16_t(pixel.y()), 1, 1, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
        XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, values);
    xcb_map_window(connection_, dot);
    // A round trip: the server has mapped it, and painted its background, once it answers.
    xcb_get_window_attributes_reply_t* attributes
        = xcb_get_window_attributes_reply(connection_, xcb_get_window_attributes(connection_, dot), nullptr);
    const bool shown = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    // The caller owns an xcb reply and releases it with free, which accepts null.
    std::free(attributes);
    return shown;
}

std::optional<QPoint> TestXClient::pointer() const
{
    if (!connection_)
        return std::nullopt;
    xcb_query_pointer_reply_t* reply
        = xcb_query_pointer_reply(connection_, xcb_query_pointer(connection_, root_), nullptr);
    if (!reply)
        return std::nullopt;
    const QPoint at(reply->root_x, reply->root_y);
    std::free(reply);
    return at;
}

} // namespace tintaro::qttest
