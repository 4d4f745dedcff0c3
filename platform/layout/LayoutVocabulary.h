#pragma once

// The classes and properties a page layout may use, what each class
// becomes, and the bounds of every value: anything else is refused, so that
// a layout can neither make Qt read local files nor size a widget past
// what a page needs.

#include "platform/NibLoadError.h"
#include "platform/layout/LayoutDescription.h"
#include "platform/layout/LayoutLimits.h"

#include <optional>
#include <string_view>

namespace tintaro::platform::layout {

/// The kind a widget of this class becomes below the page; nothing for a
/// class that is not allowed. The page is ControlKind::Page whatever its
/// (allowed) class.
std::optional<ControlKind> kindOfClass(std::string_view className);

/// Whether a widget of this class may hold other widgets and a layout. Only
/// the plain containers do: a control with children of its own (a slider
/// holding a row of labels) is sized by its own rule, which knows nothing of
/// them, so no bound of the page's size would hold.
bool holdsChildren(std::string_view className);

/// Whether a layout (the <layout> element) may be of this class.
bool isAllowedBoxClass(std::string_view className);

/// Whether a user's act on a control of this kind sends its action.
bool sendsActions(ControlKind kind);
/// Whether a control of this kind may have the owner as text delegate.
bool takesDelegate(ControlKind kind);

/// Why `property` may not be set on a widget of class `className`, on a
/// layout (a Box's class) or on a spacer ("spacer"): the kind of failure
/// and what is wrong, or nothing when it is allowed and within its bounds.
struct Refusal {
    NibLoadFailure kind;
    std::string reason;
};
std::optional<Refusal> refusalOfPropertyName(std::string_view className, std::string_view propertyName);
std::optional<Refusal> refusalOfProperty(std::string_view className, const Property& property,
    const LayoutLimits& limits);

/// The element that holds each value type ("string", "size", ...).
std::string_view valueElementName(PropertyValue::Type type);

} // namespace tintaro::platform::layout
