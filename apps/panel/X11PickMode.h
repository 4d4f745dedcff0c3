#pragma once

#include "apps/panel/ScreenColourPicker.h"

#include <QPointer>
#include <QWidget>

namespace tintaro::panel {

/// The panel's own pick mode, for X11 screens without a desktop portal.
/// It holds the pointer and the keyboard from the start, before its window
/// is on the screen (what is done meanwhile waits for it), and follows the
/// cursor with a magnifier in a small window of its own beside it. It reads
/// the screen only around the cursor: what the magnifier shows and the
/// pixel picked. A click (or Return, Space) picks the pixel under the
/// cursor, Escape cancels; the arrow keys move the cursor by a pixel (with
/// Shift, by ten). Pixels are device pixels at every scale factor.
class X11PickMode final : public ScreenColourPicker {
public:
    X11PickMode();
    ~X11PickMode() override;

    /// Whether this session's screens are X11 screens.
    static bool isAvailable();

    void pick(Done done) override;
    bool isPicking() const override { return !window_.isNull(); }
    QString description() const override { return QStringLiteral("the X11 pick mode"); }

    /// The pick mode's window (the magnifier) while a pick is under way. Its
    /// property `inputHeldProperty` turns true once the grabs are its own:
    /// from then on every key and click reaches it at once.
    QWidget* pickWindow() const { return window_; }
    static constexpr const char* inputHeldProperty = "inputHeld";
    /// Its property `cursorProperty` is the device pixel it would pick (a
    /// QPoint in the X server's coordinates, those of the root window).
    static constexpr const char* cursorProperty = "pickPoint";

private:
    QPointer<QWidget> window_;
};

} // namespace tintaro::panel
