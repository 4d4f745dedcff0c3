#pragma once

// Owners, delegates and bundles for the headless backend's tests.

#include "platform/Nib.h"
#include "platform/Outlet.h"
#include "platform/TextEditing.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tintaro::platform::headless::testing {

/// The shipped page layout's text.
std::string shippedLayout();

/// A bundle in a temporary folder holding one layout resource
/// "colorView.ui" (or none); removed with the object.
class LayoutBundle {
public:
    explicit LayoutBundle(const std::string* layout);
    ~LayoutBundle();
    LayoutBundle(const LayoutBundle&) = delete;
    LayoutBundle& operator=(const LayoutBundle&) = delete;

    const std::filesystem::path& root() const { return root_; }
    std::filesystem::path layoutPath() const;

private:
    std::filesystem::path root_;
};

/// An owner with the picker's outlets (and the page's other named
/// controls), recording every action it is sent.
class RecordingOwner : public NibOwner {
public:
    struct Sent {
        std::string selector;
        Control* sender;
    };

    RecordingOwner();
    RecordingOwner(const RecordingOwner&) = delete;
    RecordingOwner& operator=(const RecordingOwner&) = delete;

    Outlet<View> colorPickerView;
    Outlet<Window> aboutPanel;
    Outlet<TextControl> colorName, outputDebug, hexField, redField, greenField, blueField, closenessField,
        colorHexNamed, versionField, copyrightField, currentVersionField, nameEntry;
    Outlet<Slider> redSlider, greenSlider, blueSlider;
    Outlet<LevelControl> closenessIndicator;
    Outlet<ColourWell> colorWellNamed;
    Outlet<TextView> creditsField;
    Outlet<Button> updateButton, selectButton, aboutButton, closeAboutButton;
    /// A name the layout does not have.
    Outlet<TextControl> notInLayout;

    std::vector<std::string> knownActions;
    std::vector<Sent> sent;
    TextFieldDelegate* delegate = nullptr;

    bool respondsToAction(std::string_view selector) const override;
    void performAction(std::string_view selector, Control& sender) override;
    std::span<const OutletSlot> outletSlots() const override;
    TextFieldDelegate* textFieldDelegate() override { return delegate; }

    /// Each outlet's name and the control it refers to now.
    std::vector<std::pair<std::string, Control*>> bindings() const;
    /// Binds every outlet to a control of its kind owned by the owner.
    void bindToStandIns();

private:
    std::vector<std::unique_ptr<Control>> standIns_;
};

/// A delegate that records what it is told and answers as configured.
class RecordingDelegate : public TextFieldDelegate {
public:
    struct CompletionRequest {
        std::string text;
        TextRange range;
    };

    std::vector<std::string> completions;
    int32_t selectIndex = 0;
    bool handlesCommands = false;
    /// Called at each text change, after it is recorded.
    std::function<void(const TextChangeNotification&)> onTextChange;

    std::vector<std::string> changedTexts;
    std::vector<TextChangeNotification> notifications;
    std::vector<CompletionRequest> completionRequests;
    std::vector<std::string> commands;

    std::vector<std::string> controlTextViewCompletionsForPartialWordRangeIndexOfSelectedItem(Control& control,
        FieldEditor& textView, const std::vector<std::string>& proposed, TextRange range, int32_t* index) override;
    void controlTextDidChange(const TextChangeNotification& notification) override;
    bool controlTextViewDoCommandBySelector(Control& control, FieldEditor& textView, std::string_view command) override;
};

} // namespace tintaro::platform::headless::testing
