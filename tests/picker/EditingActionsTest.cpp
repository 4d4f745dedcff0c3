// The five editing actions, driven as a user drives them: each hands a
// colour to the panel, which hands it back to the picker.

#include "PickerFixture.h"

#include "naming/text/ColourText.h"

namespace tintaro::testing {
namespace {

using platform::Colour;

Colour opaque(double red, double green, double blue)
{
    return Colour::withCalibratedRed(red, green, blue, 1.0);
}

class EditingActions : public PickerFixture {
protected:
    // The starting colour reaches the picker through the panel and shows as 51, 102, 153 in the
    // fields. The panel's record is then cleared, so that what the tests find there comes from
    // their own actions.
    EditingActions()
    {
        provide();
        panel.setColor(opaque(0.2, 0.4, 0.6));
        panel.clearReceivedColours();
    }

    /// The user types a name into the name entry and presses Return.
    void enterName(const std::string& name) { ASSERT_TRUE(text("nameEntry").userEdit(name)); }
};

TEST_F(EditingActions, FieldsHandTheirIntegersOn)
{
    // The action builds its colour from all three fields, so green and blue are zeroed first to
    // get a pure red of 255, 0, 0.
    text("greenField").setIntValue(0);
    text("blueField").setIntValue(0);
    ASSERT_TRUE(text("redField").userEdit("255"));
    EXPECT_EQ(lastReceived(), opaque(1.0, 0.0, 0.0));
    expectComponentsShown(255, 0, 0);
    EXPECT_EQ(text("colorName").stringValue(), "Red");
}

TEST_F(EditingActions, ChangingOneFieldKeepsTheOthers)
{
    // 0.2, 0.4, 0.6 show as 51, 102, 153.
    ASSERT_TRUE(text("redField").userEdit("10"));
    // Green and blue are built again from the integers in their fields. 102 / 255.0 is again the
    // 0.4 of the start, so nothing drifts.
    EXPECT_EQ(lastReceived(), opaque(10 / 255.0, 102 / 255.0, 153 / 255.0));
}

TEST_F(EditingActions, FieldValuesOutsideTheCubeAreHandedOnUnlimited)
{
    struct Row {
        const char* typed;
        double component;
    };
    // Reading skips leading blanks and stops at the first character that is not a digit, so "
    // 42abc" gives 42 and "abc" gives 0. A number too large for 32 bits becomes the largest one,
    // 2147483647. The component is then simply the integer divided by 255, even below 0 or above
    // 1.
    const Row rows[] = {{"300", 300 / 255.0}, {"-5", -5 / 255.0}, {"  42abc", 42 / 255.0}, {"abc", 0.0},
        {"99999999999", 2147483647 / 255.0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.typed);
        ASSERT_TRUE(text("redField").userEdit(row.typed));
        EXPECT_EQ(lastReceived().redComponent(), row.component);
    }
}

TEST_F(EditingActions, EveryValueSurvivesEachActionsRoundTrip)
{
    // Each action divides by 255, and the display multiplies back. A product that fell just short
    // of its integer and was cut off would show one less, so all 256 values are tried.
    for (int value = 0; value <= 255; ++value) {
        SCOPED_TRACE(value);
        ASSERT_TRUE(text("greenField").userEdit(std::to_string(value)));
        ASSERT_EQ(text("greenField").intValue(), value);
        ASSERT_TRUE(slider("blueSlider").userMove(value));
        ASSERT_EQ(slider("blueSlider").intValue(), value);
        // Red and green carry the value and blue is 0, so this step also has to replace the blue
        // that the slider has just set.
        ASSERT_TRUE(text("hexField").userEdit(naming::writeColourText(value, value, 0)));
        ASSERT_EQ(text("redField").intValue(), value);
        ASSERT_EQ(text("greenField").intValue(), value);
        ASSERT_EQ(text("blueField").intValue(), 0);
    }
}

TEST_F(EditingActions, SlidersHandTheirIntegersOn)
{
    ASSERT_TRUE(slider("redSlider").userMove(255));
    EXPECT_EQ(lastReceived(), opaque(1.0, 102 / 255.0, 153 / 255.0));
    expectComponentsShown(255, 102, 153);
}

TEST_F(EditingActions, ColourTextIsReadByPairs)
{
    struct Row {
        const char* typed;
        int32_t red, green, blue;
    };
    // The first character is skipped whatever it is, which is why "x" does as well as "#". The
    // next six are read as three pairs: ff is 255, 80 is 128, 00 is 0. Anything after them is
    // ignored.
    const Row rows[] = {
        {"#ff8000", 255, 128, 0},
        {"#FF8000", 255, 128, 0},
        {"xff8000", 255, 128, 0},
        {"#ff8000 and more", 255, 128, 0},
        {"#0a0B0c", 10, 11, 12},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.typed);
        ASSERT_TRUE(text("hexField").userEdit(row.typed));
        const Colour received = lastReceived();
        // Colour text is divided in float and then widened, unlike the double division of the
        // integer fields. The comparison is exact, so the expected value has to take the same
        // steps.
        EXPECT_EQ(received.redComponent(), static_cast<double>(static_cast<float>(row.red) / 255.0f));
        EXPECT_EQ(received.greenComponent(), static_cast<double>(static_cast<float>(row.green) / 255.0f));
        EXPECT_EQ(received.blueComponent(), static_cast<double>(static_cast<float>(row.blue) / 255.0f));
        EXPECT_EQ(received.alphaComponent(), 1.0);
        expectComponentsShown(row.red, row.green, row.blue);
    }
}

TEST_F(EditingActions, ColourTextThatCannotBeReadIsRefusedWithABeep)
{
    // Six hexadecimal digits must follow the first character. "ff8000" fails because its first "f"
    // is the one skipped, which leaves five digits. Signs, blanks and an "0x" prefix, which the C
    // number functions would accept, are refused within a pair.
    const char* rows[] = {"", "#", "#ff80", "#ff800", "#gg8000", "#ff 800", "#-f8000", "#+f8000", "#0x8000", "ff8000"};
    for (const char* typed : rows) {
        SCOPED_TRACE(typed);
        const std::size_t beeps = backend.beepCount();
        ASSERT_TRUE(text("hexField").userEdit(typed));
        EXPECT_EQ(backend.beepCount(), beeps + 1);
        EXPECT_TRUE(panel.receivedColours().empty());
    }
    // After all the refusals the field still shows the starting red, 0.2 * 255 = 51.
    EXPECT_EQ(text("redField").intValue(), 51);
}

TEST_F(EditingActions, EachRefusalFlashesTheFieldItWasTypedIn)
{
    ASSERT_TRUE(text("hexField").userEdit("#gg8000"));
    enterName("NoSuchColour");
    backend.beep();  // not from a field
    // The refusals are listed in the order they happened, and the beep that came from no field is
    // recorded with an empty name.
    EXPECT_EQ(backend.flashedFields(), (std::vector<std::string>{"hexField", "nameEntry", ""}));
    EXPECT_EQ(backend.beepCount(), 3u);
}

TEST_F(EditingActions, ANameOfTheTableSetsItsColour)
{
    enterName("BlueViolet");
    // The pairs 8a, 2b and e2 are 138, 43 and 226, the components expected below.
    EXPECT_EQ(text("outputDebug").stringValue(), "#8a2be2");
    const Colour received = lastReceived();
    EXPECT_EQ(received.redComponent(), static_cast<double>(138 / 255.0f));
    EXPECT_EQ(received.greenComponent(), static_cast<double>(43 / 255.0f));
    EXPECT_EQ(received.blueComponent(), static_cast<double>(226 / 255.0f));
    expectComponentsShown(138, 43, 226);
    EXPECT_EQ(text("colorName").stringValue(), "BlueViolet");
    // The colour now equals the named one, so there is nothing left to select.
    EXPECT_FALSE(button("selectButton").isEnabled());

    // The same name again still hands the colour on.
    enterName("BlueViolet");
    // The record was empty at the start, so two entries mean that the unchanged colour was not
    // held back.
    EXPECT_EQ(panel.receivedColours().size(), 2u);
}

// A panel that notes what outputDebug held when a colour was handed over.
class WatchingPanel final : public platform::ColorPanel {
public:
    void setColor(const Colour& colour) override
    {
        // The text is copied at the moment of the hand-over. Read after the action, it would be
        // the same whichever step came first.
        debugAtHandOver = debug ? debug->stringValue() : "";
        received = colour;
    }
    Colour color() const override { return received; }

    // Not owned: it points at a control of the picker's nib and is null until the test has found
    // that control.
    headless::HeadlessTextControl* debug = nullptr;
    std::string debugAtHandOver;
    Colour received = Colour::withoutCalibratedForm();
};

TEST_F(EditingActions, TheNameActionShowsTheColourTextBeforeHandingTheColourOn)
{
    WatchingPanel watching;
    Tintaro other(0, watching);
    other.provideNewView(true);
    headless::HeadlessNib& otherNib = *backend.nibLoader().nibLoadedFor(other);
    // The control can only be looked up once the provision has loaded the nib.
    watching.debug = otherNib.find<headless::HeadlessTextControl>("outputDebug");
    ASSERT_TRUE(otherNib.find<headless::HeadlessTextControl>("nameEntry")->userEdit("Gold"));
    EXPECT_EQ(watching.debugAtHandOver, "#ffd700");
}

TEST_F(EditingActions, ANameTheTableLacksBeepsAndChangesNothing)
{
    // An accepted name comes first, so that each refusal below has a debug text and a shown name
    // that it must leave alone.
    enterName("Gold");
    const std::size_t received = panel.receivedColours().size();
    // Here the whole name must match, case and blanks included, although completion ignores case.
    for (const char* typed : {"gold", "GOLD", " Gold", "Gold ", "Golden", "", "NoSuchColour"}) {
        SCOPED_TRACE(typed);
        const std::size_t beeps = backend.beepCount();
        enterName(typed);
        EXPECT_EQ(backend.beepCount(), beeps + 1);
        EXPECT_EQ(panel.receivedColours().size(), received);
        EXPECT_EQ(text("outputDebug").stringValue(), "#ffd700");
        EXPECT_EQ(text("colorName").stringValue(), "Gold");
    }
}

TEST_F(EditingActions, ANameSharingItsColourTextShowsTheFirstOfThem)
{
    enterName("Cyan");
    EXPECT_EQ(text("outputDebug").stringValue(), "#00ffff");
    // The shown name is found from the colour and not from what was typed. "Aqua" and "Cyan" both
    // stand for #00ffff, and "Aqua" comes first in the table.
    EXPECT_EQ(text("colorName").stringValue(), "Aqua");
}

TEST_F(EditingActions, SelectMakesTheNamedColourThePanelsColour)
{
    // 254, 1, 1 is close to Red but not equal to it, so Red is named and the button has something
    // to select.
    ASSERT_TRUE(text("hexField").userEdit("#fe0101"));
    ASSERT_TRUE(button("selectButton").isEnabled());
    // Taken before the press, so that the colour handed on is compared with what the well showed
    // at that time.
    const Colour named = control<headless::HeadlessColourWell>("colorWellNamed").color();
    ASSERT_TRUE(button("selectButton").press());
    EXPECT_EQ(lastReceived(), named);
    expectComponentsShown(255, 0, 0);
    // The colour and its name now agree exactly, which is the full closeness of 100.
    EXPECT_EQ(control<headless::HeadlessLevelControl>("closenessIndicator").intValue(), 100);
    EXPECT_FALSE(button("selectButton").isEnabled());
    // A disabled select button takes no press.
    EXPECT_FALSE(button("selectButton").press());
}

} // namespace
} // namespace tintaro::testing
