#pragma once

#include <QAbstractNativeEventFilter>
#include <QPoint>

#include <cstdint>
#include <functional>
#include <optional>

class QWindow;
struct xcb_connection_t;

namespace tintaro::panel {

/// The X server's pointer as one window holding it sees it, in device
/// pixels (the root window's own coordinates): where it is, where it moves
/// and is pressed, and moving it. Qt gives pointer positions in logical
/// points, rounded to whole ones, which at a scale factor other than 1
/// cannot name every device pixel; the server's own events can.
class X11Pointer final : public QAbstractNativeEventFilter {
public:
    enum class Press { Pick, Cancel };
    struct Handlers {
        std::function<void(QPoint pixel)> moved;
        std::function<void(QPoint pixel, Press press)> pressed;
    };

    /// For `window`, which must have its native window: its motion and
    /// button presses go to `handlers` (and no longer to the window) while
    /// this object lives.
    X11Pointer(const QWindow& window, Handlers handlers);
    ~X11Pointer() override;

    /// Where the pointer is; nothing when it is on another X screen or
    /// there is no X server.
    std::optional<QPoint> position() const;
    /// Moves the pointer to `pixel` of the window's X screen.
    void warpTo(QPoint pixel) const;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    xcb_connection_t* connection_ = nullptr;
    std::uint32_t window_ = 0;
    std::uint32_t root_ = 0;
    Handlers handlers_;
};

} // namespace tintaro::panel
