/*
 * Stands in for a layout's owner and its text field delegate, and logs what reaches it. The layout
 * side offers a table of named outlets and stores the actions it is sent. On the delegate side a
 * text change asks the field editor to complete, completions come from the keyword list, and key
 * commands are passed back to the editor if the configuration says so. Two flags mark a completion
 * or command in progress, so that text changes arriving meanwhile are counted but start no further
 * completion.
 */
#include "RecordingOwner.h"

#include "platform/Outlet.h"

namespace tintaro::qttest {

using namespace tintaro::platform;

RecordingOwner::RecordingOwner()
    : actions{"colorChangedFromTextField:", "colorChangedFromSlider:", "selectNamedColor:", "setColorFromName:",
          "setColorFromHexField:", "getUpdate:", "showAboutPanel:", "closeAboutPanel:"}
{
}

std::span<const OutletSlot> RecordingOwner::outletSlots() const
{
    // Static, because the returned span only points at the table and must stay valid after the
    // call.
    static constexpr OutletSlot slots[] = {
        outletSlot<&RecordingOwner::colorPickerView>("colorPickerView"),
        outletSlot<&RecordingOwner::aboutPanel>("aboutPanel"),
        outletSlot<&RecordingOwner::colorName>("colorName"),
        outletSlot<&RecordingOwner::hexField>("hexField"),
        outletSlot<&RecordingOwner::redField>("redField"),
        outletSlot<&RecordingOwner::nameEntry>("nameEntry"),
        outletSlot<&RecordingOwner::copyrightField>("copyrightField"),
        outletSlot<&RecordingOwner::closenessField>("closenessField"),
        outletSlot<&RecordingOwner::redSlider>("redSlider"),
        outletSlot<&RecordingOwner::closenessIndicator>("closenessIndicator"),
        outletSlot<&RecordingOwner::colorWellNamed>("colorWellNamed"),
        outletSlot<&RecordingOwner::selectButton>("selectButton"),
        outletSlot<&RecordingOwner::aboutButton>("aboutButton"),
        outletSlot<&RecordingOwner::creditsField>("creditsField"),
        outletSlot<&RecordingOwner::notInLayout>("notInLayout"),
    };
    return slots;
}

void RecordingOwner::performAction(std::string_view selector, Control& sender)
{
    // The text is copied now, since the control may change later; a sender that is not a text
    // control is recorded with an empty string.
    const auto* text = dynamic_cast<const TextControl*>(&sender);
    sent.push_back({std::string(selector), &sender, text ? text->stringValue() : std::string()});
}

// Filters the configured keywords and ignores the completions offered by the caller. With the
// default list, a partial word "bl" gives Black, Blue and BlueViolet in list order; AliceBlue is
// left out because only the start of a keyword counts.
std::vector<std::string> RecordingOwner::controlTextViewCompletionsForPartialWordRangeIndexOfSelectedItem(Control&,
    FieldEditor& textView, const std::vector<std::string>&, TextRange range, int32_t* indexOfSelectedItem)
{
    completionRanges.push_back(range);
    const std::string partial = substringWithRange(textView.string(), range);
    std::vector<std::string> matches;
    for (const std::string& keyword : keywords)
        if (hasPrefixIgnoringCase(keyword, partial))
            matches.push_back(keyword);
    // The index is written even when nothing matched, and is not checked against the number of
    // matches.
    if (indexOfSelectedItem)
        *indexOfSelectedItem = selectedCompletion;
    return matches;
}

void RecordingOwner::controlTextDidChange(const TextChangeNotification& notification)
{
    ++textChanges;
    lastChangedControl = notification.object;
    lastFieldEditor = notification.userInfoObjectForKey("NSFieldEditor");
    // Without this guard, a change reported from inside complete() would call complete() again and
    // could recurse.
    if (completing_ || commanding_) {
        ++textChangesWhileBusy;
        return;
    }
    completing_ = true;
    // A notification without a field editor is still counted, but starts no completion.
    if (lastFieldEditor)
        lastFieldEditor->complete();
    completing_ = false;
}

// The result tells the caller whether the command was dealt with. It is true even if
// performCommands is off or the editor does not respond to the command; only dealWithCommands
// being off makes it false.
bool RecordingOwner::controlTextViewDoCommandBySelector(Control&, FieldEditor& textView, std::string_view command)
{
    commands.emplace_back(command);
    if (!dealWithCommands)
        return false;
    if (performCommands && textView.respondsToSelector(command)) {
        // The flag is up just for this call, so that text changes the command causes land in
        // textChangesWhileBusy.
        commanding_ = true;
        textView.performSelector(command);
        commanding_ = false;
    }
    return true;
}

// Outlets of one type share one nil control. An outlet added to the class has to be added here and
// in everyOutletIsNil() too, or a test would not notice a load touching it.
void RecordingOwner::bindEveryOutletToNil()
{
    colorPickerView.reset(&nilControl<View>());
    aboutPanel.reset(&nilControl<Window>());
    for (Outlet<TextControl>* text : {&colorName, &hexField, &redField, &nameEntry, &copyrightField, &closenessField, &notInLayout})
        text->reset(&nilControl<TextControl>());
    redSlider.reset(&nilControl<Slider>());
    closenessIndicator.reset(&nilControl<LevelControl>());
    colorWellNamed.reset(&nilControl<ColourWell>());
    selectButton.reset(&nilControl<Button>());
    aboutButton.reset(&nilControl<Button>());
    creditsField.reset(&nilControl<TextView>());
}

bool RecordingOwner::everyOutletIsNil() const
{
    // Compares addresses, not contents, so an outlet bound to a real but empty control still
    // counts as touched.
    bool nil = colorPickerView.get() == &nilControl<View>() && aboutPanel.get() == &nilControl<Window>()
        && redSlider.get() == &nilControl<Slider>() && closenessIndicator.get() == &nilControl<LevelControl>()
        && colorWellNamed.get() == &nilControl<ColourWell>() && selectButton.get() == &nilControl<Button>()
        && aboutButton.get() == &nilControl<Button>() && creditsField.get() == &nilControl<TextView>();
    for (const Outlet<TextControl>* text : {&colorName, &hexField, &redField, &nameEntry, &copyrightField, &closenessField, &notInLayout})
        nil = nil && text->get() == &nilControl<TextControl>();
    return nil;
}

} // namespace tintaro::qttest
