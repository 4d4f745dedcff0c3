#pragma once

#include "apps/panel/ScreenColourPicker.h"

#include <QPointer>
#include <QWidget>

namespace tintaro::panel {

/// The panel's own pick mode, for X11 screens without a desktop portal.
/// It takes a picture of every screen, shows it over them all, grabs the
/// pointer and the keyboard and follows the cursor with a magnifier. A
/// click (or Return, Space) picks the pixel under the cursor, Escape
/// cancels; the arrow keys move the cursor by a pixel (with Shift, by ten).
class X11PickMode final : public ScreenColourPicker {
public:
    X11PickMode();
    ~X11PickMode() override;

    /// Whether this session's screens are X11 screens.
    static bool isAvailable();

    void pick(Done done) override;
    bool isPicking() const override { return !overlay_.isNull(); }
    QString description() const override { return QStringLiteral("the X11 pick mode"); }

    /// The pick mode's full-screen window while a pick is under way. Its
    /// property `inputHeldProperty` turns true once it holds the pointer and
    /// the keyboard: from then on every key and click is the pick's.
    QWidget* overlay() const { return overlay_; }
    static constexpr const char* inputHeldProperty = "inputHeld";
    /// Its property `cursorProperty` is the point it would pick (a QPoint of
    /// the virtual desktop).
    static constexpr const char* cursorProperty = "pickPoint";

private:
    QPointer<QWidget> overlay_;
};

} // namespace tintaro::panel
