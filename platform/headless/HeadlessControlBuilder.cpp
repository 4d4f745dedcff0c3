/*
 * Turns a layout's flat list of widgets into headless controls, owned by a HeadlessNib and also
 * listed by widget index. build() makes one pass in list order, finding each widget's page or
 * sheet through its parent's entry, then orders the sheets out. control(), connectAction() and
 * connectDelegate() take indexes into the layout last built, so build() has to come first.
 */
#include "platform/headless/HeadlessControlBuilder.h"

#include "platform/headless/HeadlessButton.h"
#include "platform/headless/HeadlessColourWell.h"
#include "platform/headless/HeadlessLevelControl.h"
#include "platform/headless/HeadlessPanel.h"
#include "platform/headless/HeadlessSlider.h"
#include "platform/headless/HeadlessTextControl.h"
#include "platform/headless/HeadlessTextView.h"
#include "platform/headless/HeadlessView.h"

namespace tintaro::platform::headless {

namespace {

using layout::ControlKind;
using layout::Widget;

template <class Control>
void readRange(Control& control, const Widget& widget)
{
    // A bound the layout leaves out keeps the control's own: with only a maximum of 255 given, the
    // minimum stays as it was. The range is set before the value, so that the value meets the
    // layout's bounds and not the default ones.
    control.setRange(widget.numberProperty("minimum").value_or(control.minimum()),
        widget.numberProperty("maximum").value_or(control.maximum()));
    if (auto value = widget.numberProperty("value"))
        control.setIntValue(*value);
}

StyledText plainStyledText(std::string text)
{
    StyledText styled;
    // The size is read before the text is moved away. "abc" gets one run from 0 with size 3 and
    // default style; an empty text gets no run.
    if (!text.empty())
        styled.runs.push_back({0, text.size(), {}});
    styled.text = std::move(text);
    return styled;
}

std::unique_ptr<HeadlessControl> makeControl(const Widget& widget)
{
    switch (widget.kind) {
    case ControlKind::Page:
        return std::make_unique<HeadlessView>(widget.name);
    case ControlKind::TextField:
    case ControlKind::Label: {
        // Missing properties leave a text field editable; either readOnly true or enabled false is
        // enough to stop that, and a label is never editable.
        const bool editable = widget.kind == ControlKind::TextField && !widget.boolProperty("readOnly").value_or(false)
            && widget.boolProperty("enabled").value_or(true);
        auto control = std::make_unique<HeadlessTextControl>(widget.name, editable);
        control->setStringValue(widget.stringProperty("text").value_or(""));
        return control;
    }
    case ControlKind::Slider: {
        auto control = std::make_unique<HeadlessSlider>(widget.name);
        readRange(*control, widget);
        return control;
    }
    case ControlKind::Level: {
        auto control = std::make_unique<HeadlessLevelControl>(widget.name);
        readRange(*control, widget);
        return control;
    }
    case ControlKind::ColourWell:
        return std::make_unique<HeadlessColourWell>(widget.name);
    case ControlKind::Button: {
        auto control = std::make_unique<HeadlessButton>(widget.name);
        control->setTitle(widget.stringProperty("text").value_or(""));
        control->setEnabled(widget.boolProperty("enabled").value_or(true));
        return control;
    }
    case ControlKind::TextView: {
        auto control = std::make_unique<HeadlessTextView>(widget.name);
        if (auto text = widget.stringProperty("plainText")) {
            const StyledText styled = plainStyledText(std::move(*text));
            control->textStorage().setAttributedString(&styled);
        }
        return control;
    }
    case ControlKind::Sheet:
        return std::make_unique<HeadlessPanel>(widget.name);
    case ControlKind::Structure:
        break;
    }
    // Reached for a structure, which has a place in the layout but no control; build() leaves its
    // slot null.
    return nullptr;
}

/// Pages and sheets hold their controls; a sheet answers for its own input.
bool holdsControls(ControlKind kind)
{
    return kind == ControlKind::Page || kind == ControlKind::Sheet;
}

} // namespace

std::optional<NibLoadError> HeadlessControlBuilder::build(const layout::LayoutDescription& layout)
{
    nib_ = std::make_unique<HeadlessNib>();
    controls_.assign(layout.widgets.size(), nullptr);
    // The page or sheet each widget sits on; a widget comes after its parent.
    std::vector<HeadlessControl*> holders(layout.widgets.size(), nullptr);
    for (std::size_t index = 0; index < layout.widgets.size(); ++index) {
        const Widget& widget = layout.widgets[index];
        HeadlessControl* holder = widget.parent == layout::noParent ? nullptr : holders[widget.parent];
        // A widget starts with its parent's holder, so a structure passes it through: with page 0,
        // structure 1 inside it and field 2 inside that, holders ends as page, page, page, and the
        // field's container is the page.
        holders[index] = holder;
        std::unique_ptr<HeadlessControl> control = makeControl(widget);
        if (!control)
            continue;
        if (!holdsControls(widget.kind))
            control->setContainer(holder);
        HeadlessControl& added
            = nib_->add({std::move(control), widget.action.value_or(""), widget.delegate.value_or("")});
        controls_[index] = &added;
        if (holdsControls(widget.kind))
            holders[index] = &added;
    }
    // Casting a null slot gives null, so structures are passed over here.
    for (HeadlessControl* control : controls_)
        if (auto* panel = dynamic_cast<HeadlessPanel*>(control))
            panel->orderOut();
    return std::nullopt;
}

// Null means either an index past the end or a widget that has no control.
Control* HeadlessControlBuilder::control(std::size_t index) const
{
    return index < controls_.size() ? controls_[index] : nullptr;
}

// The index must belong to a widget that got a control; at() throws std::out_of_range past the
// end.
void HeadlessControlBuilder::connectAction(std::size_t index, ActionTarget& target, const std::string& selector)
{
    controls_.at(index)->setTarget(&target, selector);
}

void HeadlessControlBuilder::connectDelegate(std::size_t index, TextFieldDelegate* delegate)
{
    // The reference cast throws std::bad_cast when the widget's control is not a text control.
    dynamic_cast<HeadlessTextControl&>(*controls_.at(index)).setDelegate(delegate);
}

} // namespace tintaro::platform::headless
