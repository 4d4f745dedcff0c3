#pragma once

// The controls of a picker form, as the picker sees them. Backends
// (headless, Qt) implement these; the picker never knows which one it has.
// Writing a value into a control never sends the control's action: only a
// user's edit does.

#include "platform/Colour.h"
#include "platform/StyledText.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace tintaro::platform {

class Window;

/// Anything a layout can create and name.
class Control {
public:
    virtual ~Control() = default;
};

/// A text field: shows a text; its integer value is its text read as a number.
class TextControl : public virtual Control {
public:
    virtual void setStringValue(std::string_view text) = 0;
    virtual std::string stringValue() const = 0;
    /// Shows the integer in decimal.
    virtual void setIntValue(int32_t value) = 0;
    /// The text read by readIntValue (leading blanks, sign, digits, saturating).
    virtual int32_t intValue() const = 0;
};

/// A slider. Its value is kept as given, even outside its range.
class Slider : public virtual Control {
public:
    virtual void setIntValue(int32_t value) = 0;
    virtual int32_t intValue() const = 0;
};

/// A level indicator; takes any value, negative ones included.
class LevelControl : public virtual Control {
public:
    virtual void setIntValue(int32_t value) = 0;
    virtual int32_t intValue() const = 0;
};

/// A colour well.
class ColourWell : public virtual Control {
public:
    virtual void setColor(const Colour& colour) = 0;
    virtual Colour color() const = 0;
};

/// A push button. A disabled button sends no action; a transparent one is not drawn.
class Button : public virtual Control {
public:
    virtual void setEnabled(bool enabled) = 0;
    virtual bool isEnabled() const = 0;
    virtual void setTransparent(bool transparent) = 0;
    virtual bool isTransparent() const = 0;
    virtual void setTitle(std::string_view title) = 0;
    virtual std::string title() const = 0;
};

/// The styled content of a text view.
class TextStorage {
public:
    virtual ~TextStorage() = default;
    /// Replaces the whole content; an absent text empties the storage.
    virtual void setAttributedString(const StyledText* text) = 0;
    virtual StyledText attributedString() const = 0;
};

/// A multi-line view of styled text.
class TextView : public virtual Control {
public:
    virtual TextStorage& textStorage() = 0;
    /// The whole text, without styles.
    virtual std::string string() const = 0;
};

/// A window; panels and sheets are windows too.
class Window : public virtual Control {
public:
    /// Takes the window off the screen.
    virtual void orderOut() = 0;
    virtual bool isVisible() const = 0;
};

/// A view: the picker's page. It lives in a window once the host shows it.
class View : public virtual Control {
public:
    /// The window that holds the view, or nothing while it is in none.
    virtual Window* window() const = 0;
    /// The backend's own widget (a QWidget* in the Qt backend), for hosts
    /// that embed the page; null in the headless backend.
    virtual void* nativeHandle() const = 0;
};

} // namespace tintaro::platform
