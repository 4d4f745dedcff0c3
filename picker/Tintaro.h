#pragma once

#include "picker/KeywordList.h"
#include "naming/search/SharedRgbSearch.h"
#include "picker/about/UpdateInformation.h"
#include "platform/Application.h"
#include "platform/ColorPicker.h"
#include "platform/Nib.h"
#include "platform/Outlet.h"
#include "platform/TextEditing.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tintaro {

namespace naming {
class ColourTable;
}
namespace platform {
class Bundle;
}
namespace testing {
class TintaroTestPeer;
}

/// The Tintaro picker page: shows the panel's colour on sliders, in fields
/// and as colour text, names it from the bundle's colour table, and lets the
/// user set it from any of those or from a typed colour name.
class Tintaro final : public platform::ColorPicker,
                      public platform::NibOwner,
                      public platform::TextFieldDelegate,
                      public platform::SheetDelegate {
public:
    /// The picker's one mode in the host panel.
    static constexpr int32_t privateMode = 0xffff;

    /// initWithPickerMask:colorPanel: sets nothing of its own.
    Tintaro(uint64_t pickerMask, platform::ColorPanel& colorPanel);
    /// Releases the keyword list, then the view.
    ~Tintaro() override;

    // Host protocol.
    platform::Image provideNewButtonImage() override;
    std::string _buttonToolTip() const override;
    std::string description() const override;
    bool supportsMode(int32_t mode) const override;
    int32_t currentMode() const override;
    platform::View& provideNewView(bool initialRequest) override;
    void setColor(const platform::Colour& colour) override;

    // Colour editing actions; each takes the control that sent it.
    void colorChangedFromTextField(platform::Control& sender);
    void colorChangedFromSlider(platform::Control& sender);
    void selectNamedColor(platform::Control& sender);
    void setColorFromName(platform::Control& sender);
    void setColorFromHexField(platform::Control& sender);

    // Version check.
    void checkUpdate();
    void getUpdate(platform::Control& sender);
    /// Why the last version check could not answer; nothing when it did
    /// (a newer version or none) or has not run.
    const std::optional<about::UpdateCheckFailure>& lastUpdateCheckFailure() const { return lastUpdateCheckFailure_; }

    // About sheet.
    void showAboutPanel(platform::Control& sender);
    void closeAboutPanel(platform::Control& sender);
    void sheetDidEnd(platform::Window& sheet, int32_t returnCode, void* contextInfo) override;
    void displayVersionInfo();
    void displayCredits();

    // Name completion, as delegate of the name entry control.
    std::vector<std::string> controlTextViewCompletionsForPartialWordRangeIndexOfSelectedItem(
        platform::Control& control, platform::FieldEditor& textView, const std::vector<std::string>& completions,
        platform::TextRange forPartialWordRange, int32_t* indexOfSelectedItem) override;
    void controlTextDidChange(const platform::TextChangeNotification& notification) override;
    bool controlTextViewDoCommandBySelector(platform::Control& control, platform::FieldEditor& textView,
        std::string_view doCommandBySelector) override;

    // Layout owner.
    bool respondsToAction(std::string_view selector) const override;
    void performAction(std::string_view selector, platform::Control& sender) override;
    std::span<const platform::OutletSlot> outletSlots() const override;
    platform::TextFieldDelegate* textFieldDelegate() override { return this; }

    /// The shared colour table, loaded by the class initialisation.
    static const naming::ColourTable& dictionaryColors();
    /// The nearest-name search over it, shared the same way.
    static const naming::SharedRgbSearch& sharedNearestSearch();
    /// bundleForClass: the plug-in bundle that holds this class.
    static std::shared_ptr<const platform::Bundle> bundleForClass();

private:
    // Tests look at the keyword list and the completion flags through it.
    friend class testing::TintaroTestPeer;

    // Private group.
    /// Loads the shared colour table from the bundle, once.
    static naming::ColourTable initialize();
    void _giveNameToColorWithRed(int32_t red, int32_t green, int32_t blue);
    /// Hands a colour made of three fractions (alpha 1.0) to the host panel.
    void handColourToPanel(double red, double green, double blue);

    /// The search over dictionaryColors that every picker shares, made on
    /// the first naming; looked up once, since every colour change searches it.
    const naming::SharedRgbSearch& nearestSearch_;

    /// The loaded layout: owns colorPickerView and every control below.
    std::unique_ptr<platform::LoadedNib> form_;

    platform::Outlet<platform::View> colorPickerView;
    platform::Outlet<platform::Window> aboutPanel;
    platform::Outlet<platform::TextControl> colorName;
    platform::Outlet<platform::TextControl> outputDebug;
    platform::Outlet<platform::TextControl> hexField;
    platform::Outlet<platform::TextControl> blueField;
    platform::Outlet<platform::Slider> blueSlider;
    platform::Outlet<platform::TextControl> greenField;
    platform::Outlet<platform::Slider> greenSlider;
    platform::Outlet<platform::TextControl> closenessField;
    platform::Outlet<platform::TextControl> redField;
    platform::Outlet<platform::Slider> redSlider;
    platform::Outlet<platform::LevelControl> closenessIndicator;
    platform::Outlet<platform::ColourWell> colorWellNamed;
    platform::Outlet<platform::TextControl> colorHexNamed;
    platform::Outlet<platform::TextControl> versionField;
    platform::Outlet<platform::TextControl> copyrightField;
    platform::Outlet<platform::TextControl> currentVersionField;
    platform::Outlet<platform::TextView> creditsField;
    platform::Outlet<platform::Button> updateButton;
    platform::Outlet<platform::Button> selectButton;

    /// The keyword list, rebuilt at every provision.
    KeywordList _builtInKeywords;
    bool completePosting = false;
    std::optional<about::UpdateCheckFailure> lastUpdateCheckFailure_;
    bool commandHandling = false;
};

} // namespace tintaro
