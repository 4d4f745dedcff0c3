#pragma once

#include "platform/Nib.h"
#include "platform/text/Text.h"

#include <set>
#include <string>
#include <vector>

namespace tintaro::qttest {

/// A layout owner with outlets of every kind, named like the picker's,
/// that records the actions sent to it. As the text field delegate it
/// behaves like the picker (completion after each user change, key
/// commands performed with a flag up) and records every call.
class RecordingOwner : public platform::NibOwner, public platform::TextFieldDelegate {
public:
    struct Sent {
        std::string selector;
        platform::Control* sender;
        std::string senderText; // a text control's text when it sent
    };

    RecordingOwner();

    // Layout owner.
    bool respondsToAction(std::string_view selector) const override { return actions.count(std::string(selector)) > 0; }
    void performAction(std::string_view selector, platform::Control& sender) override;
    std::span<const platform::OutletSlot> outletSlots() const override;
    platform::TextFieldDelegate* textFieldDelegate() override { return hasDelegate ? this : nullptr; }

    // Text field delegate.
    std::vector<std::string> controlTextViewCompletionsForPartialWordRangeIndexOfSelectedItem(platform::Control& control,
        platform::FieldEditor& textView, const std::vector<std::string>& completions, platform::TextRange range,
        int32_t* indexOfSelectedItem) override;
    void controlTextDidChange(const platform::TextChangeNotification& notification) override;
    bool controlTextViewDoCommandBySelector(platform::Control& control, platform::FieldEditor& textView,
        std::string_view command) override;

    /// Points every outlet at the nil control of its kind, so that a test can
    /// see whether a load touched it.
    void bindEveryOutletToNil();
    bool everyOutletIsNil() const;

    // Configuration.
    std::set<std::string> actions;
    bool hasDelegate = true;
    std::vector<std::string> keywords{"Black", "Blue", "BlueViolet", "Brown", "AliceBlue"};
    int32_t selectedCompletion = 0;
    bool dealWithCommands = true;
    bool performCommands = true;

    // What happened.
    std::vector<Sent> sent;
    int textChanges = 0;
    int textChangesWhileBusy = 0; // arrived during a completion or a command
    platform::Control* lastChangedControl = nullptr;
    platform::FieldEditor* lastFieldEditor = nullptr;
    std::vector<platform::TextRange> completionRanges;
    std::vector<std::string> commands;

    platform::Outlet<platform::View> colorPickerView;
    platform::Outlet<platform::Window> aboutPanel;
    platform::Outlet<platform::TextControl> colorName;
    platform::Outlet<platform::TextControl> hexField;
    platform::Outlet<platform::TextControl> redField;
    platform::Outlet<platform::TextControl> nameEntry;
    platform::Outlet<platform::TextControl> copyrightField;
    platform::Outlet<platform::TextControl> closenessField;
    platform::Outlet<platform::Slider> redSlider;
    platform::Outlet<platform::LevelControl> closenessIndicator;
    platform::Outlet<platform::ColourWell> colorWellNamed;
    platform::Outlet<platform::Button> selectButton;
    platform::Outlet<platform::Button> aboutButton;
    platform::Outlet<platform::TextView> creditsField;
    platform::Outlet<platform::TextControl> notInLayout;

private:
    bool completing_ = false;
    bool commanding_ = false;
};

} // namespace tintaro::qttest
