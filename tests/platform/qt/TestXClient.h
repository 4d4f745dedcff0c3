#pragma once

// A client of the test's own on an X display, beside the program under
// test: it puts dots of one device pixel on the screen and reads where the
// pointer is, in the X server's own coordinates (device pixels).

#include <QPoint>

#include <cstdint>
#include <optional>
#include <string>

struct xcb_connection_t;

namespace tintaro::qttest {

class TestXClient {
public:
    explicit TestXClient(const std::string& display);
    TestXClient(const TestXClient&) = delete;
    TestXClient& operator=(const TestXClient&) = delete;
    /// Its windows go with the connection.
    ~TestXClient();

    bool isConnected() const { return connection_ != nullptr; }

    /// Shows a window of one pixel of colour 0xRRGGBB at `pixel` of the
    /// first screen (override-redirect, so it stays where it is put), on top
    /// of every window shown before; true once the server has drawn it.
    bool showDot(QPoint pixel, std::uint32_t rgb);
    /// Where the pointer is on the first screen.
    std::optional<QPoint> pointer() const;

private:
    xcb_connection_t* connection_ = nullptr;
    std::uint32_t root_ = 0;
};

} // namespace tintaro::qttest
