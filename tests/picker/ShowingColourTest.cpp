// setColor: the thirteen writes, the conversions and the naming display,
// over the shipped colour table.

#include "PickerFixture.h"

#include "naming/text/ColourText.h"

#include <cmath>
#include <limits>

namespace tintaro::testing {
namespace {

using platform::Colour;

class ShowingColour : public PickerFixture {
protected:
    ShowingColour() { provide(); }

    void show(double red, double green, double blue) { picker->setColor(Colour::withCalibratedRed(red, green, blue, 1.0)); }

    int32_t closenessShown() { return control<headless::HeadlessLevelControl>("closenessIndicator").intValue(); }
    Colour namedWellColour() { return control<headless::HeadlessColourWell>("colorWellNamed").color(); }
};

TEST_F(ShowingColour, ConvertsComponentsByTruncatingTheSinglePrecisionProduct)
{
    struct Row {
        double red, green, blue;
        int32_t r, g, b;
        const char* hex;
    };
    const Row rows[] = {
        {1.0, 0.5, 0.0, 255, 127, 0, "#ff7f00"},
        {0.999999999, 0.0039215, 0.0, 255, 0, 0, "#ff0000"},
        {10 / 255.0, 11 / 255.0, 12 / 255.0, 10, 11, 12, "#0a0b0c"},
        {1.0, 1.0, 1.0, 255, 255, 255, "#ffffff"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.hex);
        show(row.red, row.green, row.blue);
        expectComponentsShown(row.r, row.g, row.b);
        EXPECT_EQ(text("hexField").stringValue(), row.hex);
    }
}

TEST_F(ShowingColour, EveryIntegerSurvivesBothConversionPaths)
{
    for (int value = 0; value <= 255; ++value) {
        SCOPED_TRACE(value);
        show(value / 255.0, static_cast<double>(static_cast<float>(value) / 255.0f), 0.0);
        ASSERT_EQ(slider("redSlider").intValue(), value);
        ASSERT_EQ(slider("greenSlider").intValue(), value);
    }
}

TEST_F(ShowingColour, AColourWithoutACalibratedFormShowsAsBlack)
{
    show(0.2, 0.4, 0.6);
    picker->setColor(Colour::withoutCalibratedForm());
    expectComponentsShown(0, 0, 0);
    EXPECT_EQ(text("colorName").stringValue(), "Black");
    EXPECT_EQ(closenessShown(), 100);
}

TEST_F(ShowingColour, ComponentsOutsideTheCubeSaturateWithoutHarm)
{
    constexpr int32_t max = std::numeric_limits<int32_t>::max();
    constexpr int32_t min = std::numeric_limits<int32_t>::min();
    struct Row {
        double component;
        int32_t shown;
    };
    const Row rows[] = {
        {7.5, 1912},
        {-3.0, -765},
        {std::nan(""), 0},
        {std::numeric_limits<double>::infinity(), max},
        {-std::numeric_limits<double>::infinity(), min},
        {1e300, max},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.component);
        show(row.component, 0.0, 0.0);
        EXPECT_EQ(slider("redSlider").intValue(), row.shown);
        EXPECT_EQ(text("redField").intValue(), row.shown);
        EXPECT_EQ(text("hexField").stringValue(), naming::writeColourText(row.shown, 0, 0));
        // Even far outside the cube some entry is the nearest, and the
        // closeness stays at most 100.
        EXPECT_FALSE(text("colorName").stringValue().empty());
        EXPECT_LE(closenessShown(), 100);
    }
}

TEST_F(ShowingColour, AColourOfTheTableIsNamedExactly)
{
    show(1.0, 0.0, 0.0);
    EXPECT_EQ(text("colorName").stringValue(), "Red");
    EXPECT_EQ(text("colorHexNamed").stringValue(), "#ff0000");
    EXPECT_EQ(closenessShown(), 100);
    EXPECT_EQ(text("closenessField").intValue(), 100);
    EXPECT_FALSE(button("selectButton").isEnabled());
    EXPECT_EQ(namedWellColour(), Colour::withCalibratedRed(1.0, 0.0, 0.0, 1.0));
}

TEST_F(ShowingColour, ANearColourEnablesSelectEvenAtFullCloseness)
{
    // One step from Red: squared distance 1 against a scale of 3 * 49 * 49.
    show(254 / 255.0, 0.0, 0.0);
    EXPECT_EQ(text("colorName").stringValue(), "Red");
    EXPECT_EQ(closenessShown(), 100);
    EXPECT_TRUE(button("selectButton").isEnabled());
    // The well shows the named colour, opaque, not the panel's.
    EXPECT_EQ(namedWellColour(), Colour::withCalibratedRed(1.0, 0.0, 0.0, 1.0));
    EXPECT_EQ(text("hexField").stringValue(), "#fe0000");
}

TEST_F(ShowingColour, ClosenessFallsWithDistance)
{
    // #ff7f00 is nearest DarkOrange #ff8c00: 13 squared = 169; 100 - 16900 / 7203 = 98.
    show(1.0, 0.5, 0.0);
    EXPECT_EQ(text("colorName").stringValue(), "DarkOrange");
    EXPECT_EQ(closenessShown(), 98);
    EXPECT_EQ(text("closenessField").intValue(), 98);
}

TEST_F(ShowingColour, EqualColoursAreNamedByTheFirstInTableOrder)
{
    // Aqua and Cyan share #00ffff; Aqua comes first in the shipped table.
    show(0.0, 1.0, 1.0);
    EXPECT_EQ(text("colorName").stringValue(), "Aqua");
}

TEST_F(ShowingColour, WritingControlsSendsNoAction)
{
    show(0.3, 0.6, 0.9);
    EXPECT_TRUE(panel.receivedColours().empty());
}

/// What the thirteen writes leave in the controls, read back.
struct Shown {
    int32_t red, green, blue;
    std::string redField, greenField, blueField, hexField, closenessField, colorName, colorHexNamed;
    int32_t closeness;
    bool selectEnabled;
    Colour well;
    friend bool operator==(const Shown&, const Shown&) = default;
};

class ShowingTheSameColourAgain : public ShowingColour {
protected:
    Shown shown()
    {
        return {slider("redSlider").intValue(), slider("greenSlider").intValue(), slider("blueSlider").intValue(),
            text("redField").stringValue(), text("greenField").stringValue(), text("blueField").stringValue(),
            text("hexField").stringValue(), text("closenessField").stringValue(), text("colorName").stringValue(),
            text("colorHexNamed").stringValue(), closenessShown(), button("selectButton").isEnabled(),
            namedWellColour()};
    }

    static constexpr double red = 10 / 255.0, green = 11 / 255.0, blue = 12 / 255.0;
};

TEST_F(ShowingTheSameColourAgain, ChangesNothing)
{
    show(red, green, blue);
    const Shown first = shown();
    EXPECT_EQ(first.redField, "10");
    show(red, green, blue);
    EXPECT_EQ(shown(), first);
}

TEST_F(ShowingTheSameColourAgain, OverwritesDigitsTheUserTypedForTheSameNumber)
{
    // The field's action hands the panel the colour it has already; the
    // panel hands it back, and the field shows the number as it writes it.
    show(red, green, blue);
    const Shown first = shown();
    for (const char* typed : {" 010", "10abc", "+10"}) {
        SCOPED_TRACE(typed);
        panel.clearReceivedColours();
        ASSERT_TRUE(text("redField").userEdit(typed));
        ASSERT_EQ(panel.receivedColours().size(), 1u);
        EXPECT_EQ(shown(), first);
    }
}

TEST_F(ShowingTheSameColourAgain, OverwritesWhatChangedInBetween)
{
    // Each way a field can come to show something else than the colour
    // while the panel's colour stays the same.
    struct Case {
        const char* what;
        const char* field;
        void (*change)(headless::HeadlessTextControl&);
    };
    const Case cases[] = {
        // Refused with a beep: the panel never hears of it.
        {"unreadable colour text", "hexField",
            [](headless::HeadlessTextControl& field) { ASSERT_TRUE(field.userEdit("#zz")); }},
        // Typed but neither committed nor left.
        {"a number under way", "blueField",
            [](headless::HeadlessTextControl& field) {
                headless::HeadlessFieldEditor* editor = field.beginEditing();
                ASSERT_NE(editor, nullptr);
                ASSERT_TRUE(editor->type("7"));
            }},
        {"a colour text under way", "hexField",
            [](headless::HeadlessTextControl& field) {
                headless::HeadlessFieldEditor* editor = field.beginEditing();
                ASSERT_NE(editor, nullptr);
                ASSERT_TRUE(editor->type("f"));
            }},
        // Another writer of the control than setColor.
        {"a number written by another path", "closenessField",
            [](headless::HeadlessTextControl& field) { field.setStringValue("100"); }},
        {"a name written by another path", "colorName",
            [](headless::HeadlessTextControl& field) { field.setStringValue("Black!"); }},
    };
    show(red, green, blue);
    const Shown first = shown();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change(text(c.field));
        ASSERT_NE(shown(), first) << "the change shows";
        show(red, green, blue);
        EXPECT_EQ(shown(), first);
        EXPECT_FALSE(text(c.field).isEditing());
    }
}

class ShowingColourBeforeProvision : public PickerFixture {};

TEST_F(ShowingColourBeforeProvision, WritesThroughEmptyReferencesHaveNoEffect)
{
    picker->setColor(Colour::withCalibratedRed(0.5, 0.5, 0.5, 1.0));
    provide();
    // The freshly loaded controls hold the layout's values, not the colour.
    EXPECT_NE(slider("redSlider").intValue(), 127);
    EXPECT_NE(text("hexField").stringValue(), "#7f7f7f");
}

} // namespace
} // namespace tintaro::testing
