// The contrast figure: WCAG 2.2's ratio of two colours, rounded down to one
// decimal, and the marks it earns; the row follows the panel's colour and
// swaps the two colours.

#include "QtTestEnvironment.h"

#include "apps/panel/ContrastRow.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>
#include <QToolButton>

#include <vector>

namespace tintaro::qttest {
namespace {

using panel::ContrastGrade;

// Reference pairs: the extremes, and the greys published as the thresholds'
// neighbours (#767676 is the lightest grey with AA on white, #777777 just
// misses it; #595959 reaches AAA; #949494 large-text AA only).
TEST(ContrastGrade, ReferencePairsGetTheirRatiosAndMarks)
{
    const struct {
        const char* colour;
        const char* against;
        const char* ratio;
        bool normalAA, normalAAA, largeAA, largeAAA;
    } rows[] = {
        {"#000000", "#ffffff", "21.0:1", true, true, true, true},
        {"#ffffff", "#000000", "21.0:1", true, true, true, true},
        {"#ffffff", "#ffffff", "1.0:1", false, false, false, false},
        {"#767676", "#ffffff", "4.5:1", true, false, true, true},
        {"#777777", "#ffffff", "4.4:1", false, false, true, false},
        {"#595959", "#ffffff", "7.0:1", true, true, true, true},
        {"#949494", "#ffffff", "3.0:1", false, false, true, false},
        {"#0000ff", "#ffffff", "8.5:1", true, true, true, true},
        {"#ff0000", "#ffffff", "3.9:1", false, false, true, false},
        {"#008000", "#000000", "4.0:1", false, false, true, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.colour) + " against " + row.against);
        const ContrastGrade grade = ContrastGrade::of(QColor(row.colour), QColor(row.against));
        EXPECT_EQ(grade.ratioText(), row.ratio);
        EXPECT_EQ(grade.normalAA, row.normalAA);
        EXPECT_EQ(grade.normalAAA, row.normalAAA);
        EXPECT_EQ(grade.largeAA, row.largeAA);
        EXPECT_EQ(grade.largeAAA, row.largeAAA);
    }
}

TEST(ContrastRow, FollowsTheColourAndSwapsTheTwo)
{
    std::vector<QColor> taken;
    QWidget window;
    auto* row = new panel::ContrastRow([&taken](const QColor& colour) { taken.push_back(colour); }, &window);
    auto* ratio = row->findChild<QLabel*>(QStringLiteral("contrastRatio"));
    auto* marks = row->findChild<QLabel*>(QStringLiteral("contrastMarks"));
    ASSERT_NE(ratio, nullptr);
    ASSERT_NE(marks, nullptr);
    EXPECT_EQ(row->against(), QColor(Qt::white)) << "white at first";

    row->showColour(QColor("#777777"));
    EXPECT_EQ(ratio->text(), "4.4:1");
    EXPECT_EQ(marks->text(), "Normal text: AA ✗  AAA ✗    Large text: AA ✓  AAA ✗");
    EXPECT_EQ(ratio->accessibleName(), "Contrast ratio 4.4 to 1 against #ffffff");
    EXPECT_EQ(marks->accessibleName(), "Normal text: AA fails, AAA fails. Large text: AA passes, AAA fails");

    row->showColour(QColor("#000080"));
    EXPECT_EQ(ratio->text(), "16.0:1");

    QTest::mouseClick(row->findChild<QToolButton*>(QStringLiteral("contrastSwap")), Qt::LeftButton);
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(taken[0], QColor(Qt::white)) << "the panel takes the colour it was held against";
    EXPECT_EQ(row->against(), QColor("#000080"));
    row->showColour(taken[0]);
    EXPECT_EQ(ratio->text(), "16.0:1") << "the same pair, the other way round";
}

} // namespace
} // namespace tintaro::qttest
