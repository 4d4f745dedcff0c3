#pragma once

// Loading of a view layout (the counterpart of a nib) with an owner: the
// layout's controls fill the owner's outlets by name, their actions go to
// the owner by selector name, and the owner may become a control's delegate.

#include "base/Result.h"
#include "platform/NibLoadError.h"
#include "platform/Outlet.h"
#include "platform/TextEditing.h"

#include <memory>
#include <span>
#include <string_view>

namespace tintaro::platform {

class Bundle;

/// An outlet of the owner's class, by the name that the layout gives its control.
struct OutletSlot {
    std::string_view name;
    AnyOutlet outlet;
};

/// The slot of the outlet `Member` (`&Owner::someField`), named `name`.
template <auto Member>
constexpr OutletSlot outletSlot(std::string_view name)
{
    return {name, AnyOutlet::member<Member>()};
}

/// What controls send their actions to, by selector ("colorChangedFromSlider:").
class ActionTarget {
public:
    virtual ~ActionTarget() = default;
    virtual bool respondsToAction(std::string_view selector) const = 0;
    /// Performs an action that respondsToAction accepted.
    virtual void performAction(std::string_view selector, Control& sender) = 0;
};

/// The owner of a loaded layout.
class NibOwner : public ActionTarget {
public:
    /// Every outlet the owner has, the same for every owner of its class.
    /// Loading binds each one in the owner: to the layout's control of that
    /// name, or empty when the layout has none.
    virtual std::span<const OutletSlot> outletSlots() const = 0;
    /// The delegate that the layout may connect to a text control; may be null.
    virtual TextFieldDelegate* textFieldDelegate() = 0;
};

/// The objects of a loaded layout; destroying it destroys every control.
class LoadedNib {
public:
    virtual ~LoadedNib() = default;
};

/// What a load gives: the layout's objects, or why there are none.
using NibLoadResult = base::Result<std::unique_ptr<LoadedNib>, NibLoadError>;

/// loadNibNamed:owner:. On success the owner's outlets refer to the new
/// controls and the result owns them. On failure (missing or malformed
/// layout, a control of the wrong kind for its outlet, an action the owner
/// lacks) the result says why and the owner is left untouched.
class NibLoader {
public:
    virtual ~NibLoader() = default;
    virtual NibLoadResult loadNibNamed(std::string_view name, const Bundle& bundle, NibOwner& owner) = 0;
};

} // namespace tintaro::platform
