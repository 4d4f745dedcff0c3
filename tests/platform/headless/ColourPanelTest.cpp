/*
 * Drives the headless colour panel from both ends: code that writes colours to it and a user who
 * moves a slider. The path under test is a circle, in which a slider's action reaches the picker,
 * the picker hands a colour to the panel, and the panel calls setColor on each added picker. A
 * picker is constructed on a panel but receives colours only between addPicker and removePicker.
 * The remaining tests cover the panel's bounded memory of received colours and the page its window
 * shows.
 */
#include "HeadlessTestSupport.h"

#include "platform/headless/HeadlessColourPanel.h"
#include "platform/headless/HeadlessNibLoader.h"
#include "platform/headless/HeadlessSlider.h"
#include "platform/headless/HeadlessTextControl.h"
#include "platform/headless/HeadlessView.h"

#include <gtest/gtest.h>

#include <vector>

namespace tintaro::platform::headless {
namespace {

Colour rgb(double r, double g, double b)
{
    return Colour::withCalibratedRed(r, g, b, 1.0);
}

// Keeps each colour the panel passes on, in order, so a repeated call shows as an extra entry. The
// other overrides only satisfy the interface; provideNewView returns a reference, so nilControl
// stands in for having no page.
struct RecordingPicker : ColorPicker {
    explicit RecordingPicker(ColorPanel& panel) : ColorPicker(0, panel) {}
    std::vector<Colour> shown;
    View& provideNewView(bool) override { return nilControl<View>(); }
    void setColor(const Colour& colour) override { shown.push_back(colour); }
    Image provideNewButtonImage() override { return {}; }
    std::string _buttonToolTip() const override { return {}; }
    std::string description() const override { return {}; }
    bool supportsMode(int32_t) const override { return false; }
    int32_t currentMode() const override { return 0; }
};

TEST(HeadlessColourPanel, TakesTheColourThenCallsEveryPickerOnce)
{
    HeadlessColourPanel panel;
    EXPECT_EQ(panel.color(), rgb(1, 1, 1)) << "a new panel shows opaque white";

    RecordingPicker first(panel), second(panel);
    panel.addPicker(first);
    panel.addPicker(second);
    // The second add of the same picker must change nothing: if it counted, first.shown would hold
    // the colour twice and differ from the one-element list below.
    panel.addPicker(first);
    panel.setColor(rgb(0.2, 0.4, 0.6));
    EXPECT_EQ(panel.color(), rgb(0.2, 0.4, 0.6));
    EXPECT_EQ(first.shown, std::vector<Colour>{rgb(0.2, 0.4, 0.6)});
    EXPECT_EQ(second.shown, std::vector<Colour>{rgb(0.2, 0.4, 0.6)});

    panel.removePicker(first);
    panel.setColor(rgb(1.5, -0.1, 0));
    EXPECT_EQ(first.shown.size(), 1u);
    EXPECT_EQ(second.shown.back(), rgb(1.5, -0.1, 0)) << "components pass unclamped";
    EXPECT_EQ(panel.receivedColours(), (std::deque<Colour>{rgb(0.2, 0.4, 0.6), rgb(1.5, -0.1, 0)}));
}

TEST(HeadlessColourPanel, RemembersOnlyTheLatestReceivedColours)
{
    HeadlessColourPanel panel;
    // With N colours kept, N + 5 writes carry reds 0 to N + 4, and the five oldest (0 to 4) drop
    // out, leaving 5 in front.
    for (std::size_t i = 0; i < HeadlessColourPanel::receivedColoursKept + 5; ++i)
        panel.setColor(rgb(static_cast<double>(i), 0, 0));
    ASSERT_EQ(panel.receivedColours().size(), HeadlessColourPanel::receivedColoursKept);
    EXPECT_EQ(panel.receivedColours().front(), rgb(5, 0, 0));
}

TEST(HeadlessColourPanel, ShowingAPagePutsItInThePanelsWindow)
{
    HeadlessColourPanel panel;
    HeadlessView first("first"), second("second");
    EXPECT_TRUE(panel.showView(first));
    EXPECT_EQ(first.window(), &panel.window());
    EXPECT_TRUE(panel.window().isVisible());
    EXPECT_TRUE(panel.showView(second));
    EXPECT_EQ(first.window(), nullptr);
    EXPECT_EQ(panel.window().contentView(), &second);
    EXPECT_FALSE(panel.showView(nilControl<View>()));
}

// A picker that owns its page the way the real one does: a slider edit hands
// a colour to the panel, the panel calls setColor back, and setColor writes
// the controls, which must not send again.
struct RoundTripPicker : testing::RecordingOwner, ColorPicker {
    explicit RoundTripPicker(ColorPanel& panel) : ColorPicker(0, panel) {}

    void performAction(std::string_view selector, Control& sender) override
    {
        RecordingOwner::performAction(selector, sender);
        colorPanel().setColor(rgb(redSlider->intValue() / 255.0, 0, 0));
    }
    void setColor(const Colour& colour) override
    {
        // The integer cast truncates, so a product slightly under 200 would come back as 199; the
        // test below relies on 200 surviving the trip.
        const auto red = static_cast<int32_t>(static_cast<float>(colour.redComponent()) * 255.0f);
        redSlider->setIntValue(red);
        redField->setIntValue(red);
    }
    View& provideNewView(bool) override { return *colorPickerView; }
    Image provideNewButtonImage() override { return {}; }
    std::string _buttonToolTip() const override { return {}; }
    std::string description() const override { return {}; }
    bool supportsMode(int32_t) const override { return false; }
    int32_t currentMode() const override { return 0; }
};

TEST(HeadlessColourPanel, AUserEditMakesOneRoundTripThroughThePanel)
{
    const std::string layout = testing::shippedLayout();
    testing::LayoutBundle bundle(&layout);
    HeadlessColourPanel panel;
    RoundTripPicker picker(panel);
    HeadlessNibLoader loader;
    auto loaded = loader.loadNibAtPath(bundle.layoutPath(), picker);
    ASSERT_TRUE(loaded) << loaded.error().message;
    std::unique_ptr<HeadlessNib> nib = std::move(loaded).value();
    // setColor goes through the redSlider and redField outlets, so the picker joins the panel only
    // once the nib has been loaded into it.
    panel.addPicker(picker);
    ASSERT_TRUE(panel.showView(picker.provideNewView(true)));

    ASSERT_TRUE(nib->find<HeadlessSlider>("redSlider")->userMove(200));
    // A second entry here would mean that setIntValue, called from setColor, had sent an action of
    // its own and started the circle again.
    EXPECT_EQ(picker.sent.size(), 1u);
    EXPECT_EQ(panel.receivedColours().size(), 1u);
    EXPECT_EQ(panel.color(), rgb(200 / 255.0, 0, 0));
    EXPECT_EQ(picker.redField->intValue(), 200);

    ASSERT_TRUE(nib->find<HeadlessSlider>("redSlider")->userMove(999));
    EXPECT_EQ(picker.redSlider->intValue(), 255) << "the user cannot drag past the range";
    panel.removePicker(picker);
}

} // namespace
} // namespace tintaro::platform::headless
