// tintaro_early_click X Y: waits until some client holds the pointer of
// $DISPLAY, then clicks at X,Y on the first screen (XTEST) and says whether
// any window was on the screen then: "early" (none) or "late". It holds the
// whole server meanwhile, so that nothing another client does comes between
// what it sees and its click. Exit 1 when nobody grabs the pointer in 20 s.
//
// On a server of the test's own, the pick window is the only one shown.

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>

namespace {

template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

template <typename T>
Reply<T> reply(T* raw)
{
    return Reply<T>(raw, &std::free);
}

bool anyWindowShown(xcb_connection_t* connection, xcb_window_t root)
{
    const auto tree = reply(xcb_query_tree_reply(connection, xcb_query_tree(connection, root), nullptr));
    if (!tree)
        return false;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
        const auto attributes = reply(xcb_get_window_attributes_reply(
            connection, xcb_get_window_attributes(connection, children[i]), nullptr));
        if (attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE)
            return true;
    }
    return false;
}

/// Whether another client holds the pointer: our own grab is refused.
bool pointerHeldByAnother(xcb_connection_t* connection, xcb_window_t root)
{
    const auto grabbed = reply(xcb_grab_pointer_reply(connection,
        xcb_grab_pointer(connection, 0, root, 0, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC, XCB_NONE, XCB_NONE,
            XCB_CURRENT_TIME),
        nullptr));
    if (grabbed && grabbed->status == XCB_GRAB_STATUS_SUCCESS) {
        xcb_ungrab_pointer(connection, XCB_CURRENT_TIME);
        return false;
    }
    return grabbed != nullptr;
}

void click(xcb_connection_t* connection, xcb_window_t root, int x, int y)
{
    xcb_test_fake_input(connection, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root, std::int16_t(x), std::int16_t(y), 0);
    xcb_test_fake_input(connection, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_test_fake_input(connection, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: tintaro_early_click X Y\n");
        return 2;
    }
    const int x = std::atoi(argv[1]);
    const int y = std::atoi(argv[2]);
    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "tintaro_early_click: no X server\n");
        return 1;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int skipped = 0; skipped < screenNumber && screens.rem > 1; ++skipped)
        xcb_screen_next(&screens);
    const xcb_window_t root = screens.data->root;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < until) {
        xcb_grab_server(connection);
        if (pointerHeldByAnother(connection, root)) {
            const bool late = anyWindowShown(connection, root);
            click(connection, root, x, y);
            xcb_ungrab_server(connection);
            // Once this answers, the server has taken the click.
            std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
            std::printf("%s\n", late ? "late" : "early");
            xcb_disconnect(connection);
            return 0;
        }
        xcb_ungrab_server(connection);
        xcb_flush(connection);
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    std::fprintf(stderr, "tintaro_early_click: nobody grabbed the pointer\n");
    xcb_disconnect(connection);
    return 1;
}
