/*
 * Decides which widget classes, properties and values a layout may hold, by looking them up in
 * constant tables. A class name leads to a ClassRule, which gives the control kind and the class's
 * own properties; ruleFor adds the properties common to every widget and has separate tables for
 * layouts and spacers. What no table names is refused, so a new class or property needs an entry
 * here before a layout can use it. Refusals come back as values, and an empty optional means
 * accepted. The tables never change, so the functions share no mutable state.
 */
#include "platform/layout/LayoutVocabulary.h"

#include <algorithm>
#include <array>
#include <span>
#include <string>

namespace tintaro::platform::layout {

namespace {

using Type = PropertyValue::Type;

/// How a property's value is bounded.
enum class Bound {
    None,
    Pixels,      // a size or rectangle within the pixel bound
    MaximumSize, // the same, or "no maximum"
    Spacing,     // -1 (the style's) to the pixel bound
    Margin,      // 0 to the pixel bound
    Font,        // a point size within the font bound
    PlainText,   // a text Qt might read as rich text: no markup
};

// One permitted property: its name, the one type its value must have, and the limit on that value.
// A table entry without a third member gets Bound::None, which leaves the type check in force.
struct PropertyRule {
    std::string_view name;
    Type type;
    Bound bound = Bound::None;
};

// Every widget may have these.
constexpr PropertyRule widgetProperties[] = {
    {"geometry", Type::Rect, Bound::Pixels},
    {"minimumSize", Type::Size, Bound::Pixels},
    {"maximumSize", Type::Size, Bound::MaximumSize},
    {"toolTip", Type::String, Bound::PlainText},
    {"accessibleName", Type::String},
    {"accessibleDescription", Type::String},
    {"windowTitle", Type::String},
    {"enabled", Type::Bool},
    {"font", Type::Font, Bound::Font},
};

constexpr PropertyRule textProperty{"text", Type::String, Bound::PlainText};
constexpr PropertyRule alignmentProperty{"alignment", Type::Set};
// Sliders and progress bars share these. Their tables copy the entries one by one by index, so a
// fifth entry here reaches neither until it is added there too.
constexpr PropertyRule rangeProperties[] = {
    {"minimum", Type::Number}, {"maximum", Type::Number}, {"value", Type::Number}, {"orientation", Type::Enum}};

constexpr PropertyRule labelProperties[] = {textProperty, alignmentProperty, {"buddy", Type::CString},
    {"textInteractionFlags", Type::Set}, {"wordWrap", Type::Bool}};
constexpr PropertyRule lineEditProperties[] = {textProperty, alignmentProperty, {"readOnly", Type::Bool},
    {"placeholderText", Type::String}, {"clearButtonEnabled", Type::Bool}, {"inputMethodHints", Type::Set}};
constexpr PropertyRule sliderProperties[] = {rangeProperties[0], rangeProperties[1], rangeProperties[2],
    rangeProperties[3], {"pageStep", Type::Number}, {"singleStep", Type::Number}};
constexpr PropertyRule progressBarProperties[] = {rangeProperties[0], rangeProperties[1], rangeProperties[2],
    rangeProperties[3], {"textVisible", Type::Bool}};
constexpr PropertyRule pushButtonProperties[] = {textProperty, {"default", Type::Bool}, {"autoDefault", Type::Bool},
    {"flat", Type::Bool}};
constexpr PropertyRule toolButtonProperties[] = {textProperty};
// No source, html or search paths: those read files.
constexpr PropertyRule textBrowserProperties[] = {{"plainText", Type::String}, {"readOnly", Type::Bool},
    {"openExternalLinks", Type::Bool}};
constexpr PropertyRule textEditProperties[] = {{"plainText", Type::String}, {"readOnly", Type::Bool}};
constexpr PropertyRule frameProperties[] = {{"frameShape", Type::Enum}, {"frameShadow", Type::Enum}};
constexpr PropertyRule groupBoxProperties[] = {{"title", Type::String}, {"flat", Type::Bool}};
constexpr PropertyRule dialogProperties[] = {{"modal", Type::Bool}};

// One permitted class. The properties are a view, not a copy, so the array behind them must live
// as long as the rule, as the constants above do.
struct ClassRule {
    std::string_view className;
    ControlKind kind;
    std::span<const PropertyRule> properties;
};

// Class names are compared exactly, case included. No entry yields ControlKind::Page, since the
// page is chosen by its place and not by its class. QWidget has an empty list and so takes only
// the common widgetProperties.
const ClassRule classes[] = {
    {"QWidget", ControlKind::Structure, {}},
    {"QFrame", ControlKind::Structure, frameProperties},
    {"QGroupBox", ControlKind::Structure, groupBoxProperties},
    {"QLineEdit", ControlKind::TextField, lineEditProperties},
    {"QLabel", ControlKind::Label, labelProperties},
    {"QSlider", ControlKind::Slider, sliderProperties},
    {"QProgressBar", ControlKind::Level, progressBarProperties},
    {"ColorWell", ControlKind::ColourWell, frameProperties},
    {"QPushButton", ControlKind::Button, pushButtonProperties},
    {"QToolButton", ControlKind::Button, toolButtonProperties},
    {"QTextBrowser", ControlKind::TextView, textBrowserProperties},
    {"QTextEdit", ControlKind::TextView, textEditProperties},
    {"QDialog", ControlKind::Sheet, dialogProperties},
};

// Each of these is also in classes, which gives its kind; a new class that is to hold children
// needs an entry in both.
constexpr std::string_view containerClasses[] = {"QWidget", "QFrame", "QGroupBox", "QDialog"};

constexpr std::string_view boxClasses[] = {"QVBoxLayout", "QHBoxLayout", "QGridLayout"};

constexpr PropertyRule boxProperties[] = {
    {"spacing", Type::Number, Bound::Spacing},
    {"horizontalSpacing", Type::Number, Bound::Spacing},
    {"verticalSpacing", Type::Number, Bound::Spacing},
    {"leftMargin", Type::Number, Bound::Margin},
    {"topMargin", Type::Number, Bound::Margin},
    {"rightMargin", Type::Number, Bound::Margin},
    {"bottomMargin", Type::Number, Bound::Margin},
};

constexpr PropertyRule spacerProperties[] = {
    {"orientation", Type::Enum},
    {"sizeType", Type::Enum},
    {"sizeHint", Type::Size, Bound::Pixels},
};

const ClassRule* classRule(std::string_view className)
{
    for (const ClassRule& rule : classes)
        if (rule.className == className)
            return &rule;
    return nullptr;
}

const PropertyRule* find(std::span<const PropertyRule> rules, std::string_view name)
{
    for (const PropertyRule& rule : rules)
        if (rule.name == name)
            return &rule;
    return nullptr;
}

// Spacers and layouts are tested first and do not fall back to widgetProperties, so geometry is
// refused on a spacer. For a widget its own table is searched before the common one, so an entry
// there would win over a common one of the same name. Null means not allowed, and an unknown class
// gives null for every name.
const PropertyRule* ruleFor(std::string_view className, std::string_view name)
{
    if (className == "spacer")
        return find(spacerProperties, name);
    if (isAllowedBoxClass(className))
        return find(boxProperties, name);
    const ClassRule* rule = classRule(className);
    if (!rule)
        return nullptr;
    if (const PropertyRule* own = find(rule->properties, name))
        return own;
    return find(widgetProperties, name);
}

bool within(int32_t value, int32_t lowest, int32_t highest)
{
    return value >= lowest && value <= highest;
}

std::string pixels(const PropertyValue& value)
{
    if (value.type == Type::Rect)
        return std::to_string(value.x) + "," + std::to_string(value.y) + " " + std::to_string(value.width) + "x"
            + std::to_string(value.height);
    return std::to_string(value.width) + "x" + std::to_string(value.height);
}

/// An enumerator or a set of them ("Qt::AlignRight|Qt::AlignVCenter").
bool isEnumText(std::string_view text, bool set)
{
    if (text.empty())
        return false;
    // Only the characters are checked, not whether Qt knows the enumerator.
    // Qt::AlignRight|Qt::AlignVCenter passes for a set; for a single enumerator the '|' refuses
    // it.
    return std::all_of(text.begin(), text.end(), [set](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == ':'
            || (set && c == '|');
    });
}

// Always gives a refusal; the optional return type lets checkBound hand it on directly. A geometry
// 5000 wide reads "geometry 0,0 5000x20 is past the bound of 4096 px".
std::optional<Refusal> outOfBounds(const Property& property, const LayoutLimits& limits)
{
    return Refusal{NibLoadFailure::OutOfBounds,
        property.name + " " + pixels(property.value) + " is past the bound of " + std::to_string(limits.maxPixels)
            + " px"};
}

// Reads only the members that belong to the bound, so the type must have been checked first, as
// refusalOfProperty does; otherwise a default 0 could be tested in place of the real value.
std::optional<Refusal> checkBound(const Property& property, Bound bound, const LayoutLimits& limits)
{
    const PropertyValue& value = property.value;
    const int32_t most = limits.maxPixels;
    switch (bound) {
    case Bound::None:
        return std::nullopt;
    case Bound::Pixels:
        // Positions may be negative, sizes may not: with the default limit x = -4096 passes and
        // width = -1 does not. A Size has no position, and x and y at their default 0 pass.
        if (!within(value.width, 0, most) || !within(value.height, 0, most) || !within(value.x, -most, most)
            || !within(value.y, -most, most))
            return outOfBounds(property, limits);
        return std::nullopt;
    case Bound::MaximumSize: {
        // Each side is judged alone: with the default limit 300x16777215 passes and 5000x300 does
        // not.
        const auto fits = [most](int32_t side) { return within(side, 0, most) || side == unboundedWidgetSize; };
        if (!fits(value.width) || !fits(value.height))
            return outOfBounds(property, limits);
        return std::nullopt;
    }
    case Bound::Spacing:
    case Bound::Margin:
        if (!within(value.number, bound == Bound::Spacing ? -1 : 0, most))
            return Refusal{NibLoadFailure::OutOfBounds, property.name + " " + std::to_string(value.number)
                    + " is past the bound of " + std::to_string(most) + " px"};
        return std::nullopt;
    case Bound::Font:
        // A font that gives no point size has nothing to bound and passes.
        if (value.font.pointSize && !within(*value.font.pointSize, 1, limits.maxFontPoints))
            return Refusal{NibLoadFailure::OutOfBounds, "font size " + std::to_string(*value.font.pointSize)
                    + " is past the bound of " + std::to_string(limits.maxFontPoints) + " points"};
        return std::nullopt;
    case Bound::PlainText:
        // Qt shows a text that looks like markup as rich text, whose images
        // and style sheets are read from local files.
        if (value.text.find('<') != std::string::npos)
            return Refusal{NibLoadFailure::NotAllowed,
                property.name + " holds markup ('<'), which Qt could read as rich text that loads local files"};
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace

// Empty for a class outside the table. That differs from Structure, which is the answer for a
// known class that makes no control of its own.
std::optional<ControlKind> kindOfClass(std::string_view className)
{
    if (const ClassRule* rule = classRule(className))
        return rule->kind;
    return std::nullopt;
}

bool holdsChildren(std::string_view className)
{
    return std::find(std::begin(containerClasses), std::end(containerClasses), className) != std::end(containerClasses);
}

bool isAllowedBoxClass(std::string_view className)
{
    return std::find(std::begin(boxClasses), std::end(boxClasses), className) != std::end(boxClasses);
}

// The binder refuses an action on any other kind, so a kind added here must be one whose control
// every backend can connect in connectAction.
bool sendsActions(ControlKind kind)
{
    return kind == ControlKind::TextField || kind == ControlKind::Slider || kind == ControlKind::Button;
}

bool takesDelegate(ControlKind kind)
{
    return kind == ControlKind::TextField;
}

// Needs only the name, so a property can be refused before its value is known. The refusal comes
// from the missing rule; the branches below only explain it, and removing one would allow nothing
// more.
std::optional<Refusal> refusalOfPropertyName(std::string_view className, std::string_view propertyName)
{
    if (ruleFor(className, propertyName))
        return std::nullopt;
    std::string reason = "property " + std::string(propertyName) + " is not allowed on " + std::string(className);
    if (propertyName == "styleSheet")
        reason += ": a style sheet could read local files through url() and size widgets past every bound";
    else if (propertyName == "source" || propertyName == "html" || propertyName == "searchPaths")
        reason += ": it would make Qt read local files";
    return Refusal{NibLoadFailure::NotAllowed, std::move(reason)};
}

std::optional<Refusal> refusalOfProperty(std::string_view className, const Property& property,
    const LayoutLimits& limits)
{
    const PropertyRule* rule = ruleFor(className, property.name);
    // The same lookup fails again inside refusalOfPropertyName, so this return carries a refusal
    // and not an empty optional.
    if (!rule)
        return refusalOfPropertyName(className, property.name);
    if (property.value.type != rule->type)
        return Refusal{NibLoadFailure::Malformed,
            "property " + property.name + " must be a <" + std::string(valueElementName(rule->type)) + ">"};
    if ((rule->type == Type::Enum || rule->type == Type::Set)
        && !isEnumText(property.value.text, rule->type == Type::Set))
        return Refusal{NibLoadFailure::Malformed, "property " + property.name + " holds no enumerator"};
    return checkBound(property, rule->bound, limits);
}

std::string_view valueElementName(PropertyValue::Type type)
{
    switch (type) {
    case Type::String: return "string";
    case Type::CString: return "cstring";
    case Type::Number: return "number";
    case Type::Bool: return "bool";
    case Type::Enum: return "enum";
    case Type::Set: return "set";
    case Type::Size: return "size";
    case Type::Rect: return "rect";
    case Type::Font: return "font";
    }
    // Reached only by a value outside the enumeration, as the switch covers every named type.
    return "string";
}

} // namespace tintaro::platform::layout
