#pragma once

// Binds a checked layout to its owner, the same way for every backend:
// each action must name one of the owner's selectors on a control that
// sends actions, the only delegate is "owner" on a text field, and each of
// the owner's outlets gets the one control of its name and kind, or none.
// Everything is checked before the backend makes a control, and the
// owner's first outlet is bound only once the controls exist: a failed
// load leaves the owner as it was.

#include "platform/Nib.h"
#include "platform/NibLoadError.h"
#include "platform/layout/LayoutDescription.h"

#include <cstddef>
#include <optional>
#include <string>

namespace tintaro::platform::layout {

/// What a backend does with a checked layout: make its controls, then
/// connect them as the binder says. The backend keeps what it made.
class ControlBuilder {
public:
    virtual ~ControlBuilder() = default;
    /// Makes a control for every widget of `layout` that is not structure
    /// (sheets hidden), connected to nothing.
    virtual std::optional<NibLoadError> build(const LayoutDescription& layout) = 0;
    /// The control made for widget `index` of the layout; null for structure.
    virtual Control* control(std::size_t index) const = 0;
    /// The control of widget `index` sends `selector` to `target` on a user's act.
    virtual void connectAction(std::size_t index, ActionTarget& target, const std::string& selector) = 0;
    /// The text field of widget `index` gets `delegate` (null: the owner has none).
    virtual void connectDelegate(std::size_t index, TextFieldDelegate* delegate) = 0;
};

/// Checks `layout` against `owner`, has `builder` make the controls, and
/// binds the owner's outlets, the actions and the delegate. Nothing when it
/// worked; else why not, with the owner untouched.
std::optional<NibLoadError> bindLayout(const LayoutDescription& layout, NibOwner& owner, ControlBuilder& builder);

} // namespace tintaro::platform::layout
