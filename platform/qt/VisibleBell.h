#pragma once

class QWidget;

namespace tintaro::platform::qt {

/// The visible side of the beep, as terminals' visual bell: an outline in
/// the theme's highlight colour round the field that has the keyboard
/// focus, for a moment, and an alert to assistive technology. Most
/// desktops keep the audible bell off, and the beep is the only sign that
/// a typed colour text or name was refused.
class VisibleBell {
public:
    static constexpr int flashMs = 300;
    static constexpr int outlineWidth = 3;

    /// Outlines the focused widget; the outline (deleted after flashMs), or
    /// null when no widget has the focus.
    static QWidget* flash();
};

} // namespace tintaro::platform::qt
