// What assistive technology reads of the controls: a value label's value
// as its name and what it is as its description, a well's colour in words,
// and which actions change a colour in steps.

#include "QtTestEnvironment.h"

#include "platform/qt/ColorWell.h"
#include "platform/qt/QtSlider.h"
#include "platform/qt/QtTextControl.h"
#include "platform/qt/SpokenValue.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QTest>
#include <QToolButton>

#include <optional>
#include <string>

namespace tintaro::platform::qt {
namespace {

TEST(SpokenValue, APercentSignAfterANumberIsSaidInWords)
{
    const struct {
        const char* shown;
        const char* spoken;
    } rows[] = {
        {"97%", "97 percent"},
        {"Closeness 100%, hue 5%", "Closeness 100 percent, hue 5 percent"},
        {"%", "%"},
        {"50 %", "50 %"},
        {"a%b", "a%b"},
        {"DarkOrange", "DarkOrange"},
        {"", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.shown);
        EXPECT_EQ(spokenValue(QString::fromUtf8(row.shown)), QString::fromUtf8(row.spoken));
    }
}

/// A label as the layout makes it: its caption or pattern as its accessible name.
struct LaidOutLabel {
    explicit LaidOutLabel(const char* accessibleName, const char* text = "", const char* description = "")
    {
        label.setAccessibleName(QString::fromUtf8(accessibleName));
        label.setAccessibleDescription(QString::fromUtf8(description));
        label.setText(QString::fromUtf8(text));
        control.emplace(&label);
    }
    QLabel label;
    std::optional<QtTextControl> control;
};

TEST(ValueLabels, AWrittenLabelIsNamedByItsWholeValueAndDescribedByWhatItIs)
{
    LaidOutLabel name("Nearest colour name");
    name.control->setStringValue("DarkOrange");
    EXPECT_EQ(name.label.accessibleName(), "DarkOrange");
    EXPECT_EQ(name.label.accessibleDescription(), "Nearest colour name");
    // The name follows every write, and says the whole of a value shown cut short.
    const std::string longName(400, 'x');
    name.control->setStringValue(longName);
    EXPECT_NE(name.label.text(), QString::fromStdString(longName));
    EXPECT_EQ(name.label.accessibleName(), QString::fromStdString(longName));
    // An empty value is said, not replaced by a caption nearby.
    name.control->setStringValue("");
    EXPECT_EQ(name.label.accessibleName(), "none");
    EXPECT_EQ(name.label.accessibleDescription(), "Nearest colour name");
}

TEST(ValueLabels, ALayoutDescriptionIsKept)
{
    LaidOutLabel label("Nearest colour text", "", "The colour text of the named colour");
    label.control->setStringValue("#ff8c00");
    EXPECT_EQ(label.label.accessibleName(), "#ff8c00");
    EXPECT_EQ(label.label.accessibleDescription(), "The colour text of the named colour");
}

TEST(ValueLabels, APatternSaysTheValueInWordsFromTheStart)
{
    LaidOutLabel closeness("%1 percent", "0", "Closeness");
    EXPECT_EQ(closeness.label.accessibleName(), "0 percent");
    closeness.control->setIntValue(97);
    EXPECT_EQ(closeness.label.accessibleName(), "97 percent");
    EXPECT_EQ(closeness.label.accessibleDescription(), "Closeness");
    EXPECT_EQ(closeness.label.text(), "97");
}

TEST(ValueLabels, ACaptionNeverWrittenKeepsItsName)
{
    LaidOutLabel caption("Red", "&Red");
    EXPECT_EQ(caption.label.accessibleName(), "Red");
    EXPECT_EQ(caption.label.accessibleDescription(), "");
}

TEST(ValueLabels, AFieldsClearButtonIsNamed)
{
    QLineEdit field;
    field.setClearButtonEnabled(true);
    QtTextControl control(&field);
    const QList<QToolButton*> buttons = field.findChildren<QToolButton*>();
    ASSERT_FALSE(buttons.isEmpty());
    for (QToolButton* button : buttons)
        EXPECT_EQ(button->accessibleName(), "Clear");
}

TEST(ColourWells, SayTheirColourAsTextAndName)
{
    ColorWell well;
    well.setColour(QColor(255, 140, 0));
    EXPECT_EQ(well.spokenColour(), "#ff8c00");
    well.setNamer([](const QColor& colour) {
        return colour == QColor(255, 140, 0) ? QStringLiteral("DarkOrange") : QString();
    });
    EXPECT_EQ(well.spokenColour(), "#ff8c00, DarkOrange");
    // The name is asked for the colour shown now.
    well.setColour(QColor(1, 2, 3));
    EXPECT_EQ(well.spokenColour(), "#010203");
    well.setColour(QColor(255, 140, 0, 128));
    EXPECT_EQ(well.spokenColour(), "#ff8c00 at 50 percent opacity");
    well.setColour(QColor());
    EXPECT_EQ(well.spokenColour(), "no colour");
}

/// Records, at each action, whether it came from a control that changes in steps.
class StepRecorder : public ActionTarget {
public:
    bool respondsToAction(std::string_view) const override { return true; }
    void performAction(std::string_view, Control&) override { inSteps.push_back(QtControl::sendingStepAction()); }
    std::vector<bool> inSteps;
};

TEST(StepActions, ASlidersActionComesInStepsAndAFieldsDoesNot)
{
    StepRecorder recorder;
    QSlider slider(Qt::Horizontal);
    slider.setRange(0, 255);
    QtSlider onSlider(&slider);
    onSlider.setAction(ActionBinding(recorder, "colorChangedFromSlider:"));
    QLineEdit field;
    QtTextControl onField(&field);
    onField.setAction(ActionBinding(recorder, "setColorFromName:"));

    slider.triggerAction(QAbstractSlider::SliderSingleStepAdd);
    onField.finishEditing();
    EXPECT_EQ(recorder.inSteps, (std::vector<bool>{true, false}));
    // Outside an action nothing comes in steps.
    EXPECT_FALSE(QtControl::sendingStepAction());
}

} // namespace
} // namespace tintaro::platform::qt
