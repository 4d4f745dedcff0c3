#pragma once

// A view layout as read from a Qt Designer file and checked: only classes,
// properties and values that the page uses, every size within its bound.
// Both backends build their controls from it and nothing else.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tintaro::platform::layout {

/// What a widget of the layout becomes.
enum class ControlKind {
    Page,       // the top widget, whatever its class: the view
    TextField,  // QLineEdit: text, sends its action, may have the owner as delegate
    Label,      // QLabel: text, sends nothing
    Slider,     // QSlider
    Level,      // QProgressBar: a level control
    ColourWell, // ColorWell
    Button,     // QPushButton, QToolButton
    TextView,   // QTextBrowser, QTextEdit
    Sheet,      // QDialog: a window, hidden when loaded
    Structure,  // QWidget inside the page, QFrame, QGroupBox: no control
};

struct FontValue {
    std::string family;
    std::optional<int32_t> pointSize;
    std::optional<bool> bold, italic, underline;
};

/// One property's value, of the type its element names.
struct PropertyValue {
    enum class Type { String, CString, Number, Bool, Enum, Set, Size, Rect, Font };
    Type type = Type::String;
    std::string text;  // String, CString, Enum, Set
    int32_t number = 0; // Number
    bool flag = false;  // Bool
    int32_t x = 0, y = 0, width = 0, height = 0; // Size (width, height), Rect
    FontValue font;
};

struct Property {
    std::string name;
    PropertyValue value;
};

struct Box;

/// A spacer in a layout.
struct Spacer {
    std::string name;
    std::vector<Property> properties;
};

/// A reference to a widget by its place in LayoutDescription::widgets.
struct WidgetRef {
    std::size_t index;
};

/// One cell of a layout: a widget, a layout or a spacer. Grid layouts give
/// it a row and column (-1: none given).
struct Item {
    int32_t row = -1, column = -1, rowSpan = 1, columnSpan = 1;
    std::string alignment;
    std::variant<WidgetRef, std::unique_ptr<Box>, Spacer> content;
};

/// A layout (QVBoxLayout, QHBoxLayout, QGridLayout).
struct Box {
    std::string className;
    std::string name;
    std::vector<Property> properties;
    std::vector<Item> items;
};

inline constexpr std::size_t noParent = static_cast<std::size_t>(-1);

struct Widget {
    std::string className;
    std::string name;
    ControlKind kind = ControlKind::Structure;
    /// Properties for the widget itself, the connections below excluded.
    std::vector<Property> properties;
    /// The selector its action sends and its delegate; absent when the
    /// layout names none.
    std::optional<std::string> action, delegate;
    /// The widget it lies in (through layouts or not); noParent for the page.
    std::size_t parent = noParent;
    /// Its layout, if it has one, and the widgets placed in it directly.
    std::unique_ptr<Box> box;
    std::vector<std::size_t> children;

    const Property* property(std::string_view propertyName) const;
    /// The value of a property of that type; nothing when the widget has none.
    std::optional<std::string> stringProperty(std::string_view propertyName) const;
    std::optional<int32_t> numberProperty(std::string_view propertyName) const;
    std::optional<bool> boolProperty(std::string_view propertyName) const;
};

/// The checked layout. widgets[0] is the page; widgets are in the file's
/// order, each after the widget it lies in.
struct LayoutDescription {
    std::vector<Widget> widgets;
    /// The focus order the layout names, by widget name.
    std::vector<std::string> tabStops;

    const Widget& page() const { return widgets.front(); }
};

/// "'name' (Class)", how messages name a widget.
std::string describeWidget(const Widget& widget);

} // namespace tintaro::platform::layout
