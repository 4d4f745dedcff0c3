/*
 * Joins a layout description to its owner in two phases. First, what can be refused from the
 * description alone is refused: checkConnections tests actions and delegates, and matchOutlets
 * pairs the owner's outlet slots with widget indices. Then the builder makes the controls, and
 * outlets, actions and delegates are connected. The index into layout.widgets is the key that the
 * matches, the builder and the connections share, so a builder must keep its controls under the
 * same numbering.
 */
#include "platform/layout/LayoutBinder.h"

#include "platform/Outlet.h"
#include "platform/layout/LayoutVocabulary.h"

#include <vector>

namespace tintaro::platform::layout {

namespace {

/// A control of `kind` that is no backend's, to ask an outlet whether a
/// control of that kind would fit it before any control exists.
Control& standInFor(ControlKind kind)
{
    switch (kind) {
    case ControlKind::Page: return nilControl<View>();
    case ControlKind::TextField:
    case ControlKind::Label: return nilControl<TextControl>();
    case ControlKind::Slider: return nilControl<Slider>();
    case ControlKind::Level: return nilControl<LevelControl>();
    case ControlKind::ColourWell: return nilControl<ColourWell>();
    case ControlKind::Button: return nilControl<Button>();
    case ControlKind::TextView: return nilControl<TextView>();
    case ControlKind::Sheet: return nilControl<Window>();
    // matchOutlets skips structure widgets, so it does not reach this case; the View below only
    // gives the function a value on every path.
    case ControlKind::Structure: break;
    }
    return nilControl<View>();
}

// Returns the first failure in widget order. A connection that is present but empty still counts:
// an empty action is refused as unknown, an empty delegate as not being "owner".
std::optional<NibLoadError> checkConnections(const LayoutDescription& layout, const NibOwner& owner)
{
    for (const Widget& widget : layout.widgets) {
        if (widget.action) {
            if (!sendsActions(widget.kind))
                return NibLoadError{NibLoadFailure::CannotSendAction, widget.name,
                    describeWidget(widget) + " cannot send an action"};
            if (widget.action->empty() || !owner.respondsToAction(*widget.action))
                return NibLoadError{NibLoadFailure::UnknownAction, widget.name,
                    "the owner has no action '" + *widget.action + "' for " + describeWidget(widget)};
        }
        if (widget.delegate) {
            if (*widget.delegate != "owner")
                return NibLoadError{NibLoadFailure::BadDelegate, widget.name,
                    "unknown delegate '" + *widget.delegate + "' for " + describeWidget(widget)};
            if (!takesDelegate(widget.kind))
                return NibLoadError{NibLoadFailure::BadDelegate, widget.name,
                    describeWidget(widget) + " cannot have a delegate"};
        }
    }
    return std::nullopt;
}

/// For each outlet slot, in slot order, the widget whose control it gets.
base::Result<std::vector<std::optional<std::size_t>>, NibLoadError> matchOutlets(const LayoutDescription& layout,
    std::span<const OutletSlot> slots)
{
    std::vector<std::optional<std::size_t>> matches;
    matches.reserve(slots.size());
    for (const OutletSlot& slot : slots) {
        std::optional<std::size_t> match;
        // The scan goes on after a hit, since a second control of the same name must be refused.
        // Structure widgets may share the name without harm.
        for (std::size_t index = 0; index < layout.widgets.size(); ++index) {
            const Widget& widget = layout.widgets[index];
            if (widget.kind == ControlKind::Structure || widget.name != slot.name)
                continue;
            if (match)
                return NibLoadError{NibLoadFailure::DuplicateOutlet, widget.name,
                    "more than one control is named " + widget.name};
            match = index;
        }
        // A slot without a widget is no failure here: its entry stays empty and later stands for a
        // null control.
        if (match && !slot.outlet.fits(&standInFor(layout.widgets[*match].kind)))
            return NibLoadError{NibLoadFailure::WrongKind, std::string(slot.name),
                "control " + std::string(slot.name) + " is of the wrong kind for its outlet"};
        matches.push_back(match);
    }
    return matches;
}

} // namespace

std::optional<NibLoadError> bindLayout(const LayoutDescription& layout, NibOwner& owner, ControlBuilder& builder)
{
    if (auto failure = checkConnections(layout, owner))
        return failure;
    const std::span<const OutletSlot> slots = owner.outletSlots();
    auto matches = matchOutlets(layout, slots);
    if (!matches)
        return matches.error();

    if (auto failure = builder.build(layout))
        return failure;
    // Runs parallel to slots and matches. Collecting the controls first means that a misfit in the
    // last slot is found before the first one is bound.
    std::vector<Control*> bound;
    bound.reserve(slots.size());
    for (std::size_t i = 0; i < slots.size(); ++i) {
        // Null for a slot without a match, which the outlet must accept as fitting. The second
        // half of the test below catches a builder that gave null for a matched widget, whatever
        // fits says of null.
        Control* control = matches.value()[i] ? builder.control(*matches.value()[i]) : nullptr;
        // The backend made a control of another kind than its class names.
        if (!slots[i].outlet.fits(control) || (matches.value()[i] && !control))
            return NibLoadError{NibLoadFailure::NotBuilt, std::string(slots[i].name),
                "the backend made no control of the right kind for " + std::string(slots[i].name)};
        bound.push_back(control);
    }

    // Everything fits: only now is the owner touched.
    for (std::size_t i = 0; i < slots.size(); ++i)
        slots[i].outlet.bind(owner, bound[i]);
    for (std::size_t index = 0; index < layout.widgets.size(); ++index) {
        const Widget& widget = layout.widgets[index];
        if (widget.action)
            builder.connectAction(index, owner, *widget.action);
        // checkConnections let through only the delegate "owner", so its text needs no second look
        // here.
        if (widget.delegate)
            builder.connectDelegate(index, owner.textFieldDelegate());
    }
    return std::nullopt;
}

} // namespace tintaro::platform::layout
