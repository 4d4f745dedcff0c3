// The visible bell: a refused name flashes the field it was typed in.

#include "PanelFixture.h"
#include "QtTestEnvironment.h"

#include "platform/qt/VisibleBell.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QTest>

namespace tintaro::qttest {
namespace {

using platform::qt::VisibleBell;

// Hang guard only.
constexpr int hangGuardMs = 5'000;

// Opens a panel for each test and types into its name field; beeps are counted by the fixture.
class VisibleBellFlash : public ::testing::Test, public PanelFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(openPanel(platform::Colour::withCalibratedRed(0, 0.5, 0.5, 1)));
        entry = control<QLineEdit>("nameEntry");
        ASSERT_NE(entry, nullptr);
    }

    /// Types a name the table does not have and presses Return: the beep.
    void refuseAName()
    {
        // QApplication::focusWidget() names the field only while its window is active, so the wait
        // comes before the typing.
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get(), hangGuardMs));
        entry->setFocus(Qt::OtherFocusReason);
        entry->clear();
        QTest::keyClicks(entry, "Nonesuch");
        QTest::keyClick(entry, Qt::Key_Return);
    }

    QWidget* outline() const
    {
        // The outline is a sibling of the field, found by object name; null means that none is
        // showing.
        return entry->parentWidget()->findChild<QWidget*>(QStringLiteral("visibleBell"), Qt::FindDirectChildrenOnly);
    }

    QLineEdit* entry = nullptr;
};

TEST_F(VisibleBellFlash, ARefusedNameOutlinesItsFieldInTheThemesHighlightForAMoment)
{
    const struct {
        const char* theme;
        QColor highlight;  // invalid: the style's own
    } rows[] = {{"the style's", QColor()}, {"a red highlight", QColor(200, 0, 0)}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.theme);
        // This copy also supplies the expected colour below. In the first row it keeps the
        // highlight the field already has.
        QPalette palette = entry->palette();
        if (row.highlight.isValid())
            palette.setColor(QPalette::Highlight, row.highlight);
        entry->setPalette(palette);
        // The counter runs on across the rows, so the difference is compared.
        const int before = beeps;
        refuseAName();
        EXPECT_EQ(beeps, before + 1);
        QWidget* shown = outline();
        ASSERT_NE(shown, nullptr) << "the beep flashed nothing";
        EXPECT_TRUE(shown->isVisible());
        EXPECT_TRUE(shown->geometry().contains(entry->geometry())) << "the outline does not go round the field";
        const QImage picture = shown->grab().toImage();
        // One pixel in from the left edge at half height lies on the outline's side, clear of the
        // corners and the field.
        EXPECT_EQ(picture.pixelColor(1, picture.height() / 2), palette.color(QPalette::Highlight));
        EXPECT_TRUE(shown->testAttribute(Qt::WA_TransparentForMouseEvents));
        // Waits for the widget to be gone from the parent, not merely hidden, so the next row
        // cannot find the old outline.
        EXPECT_TRUE(QTest::qWaitFor([this] { return outline() == nullptr; }, hangGuardMs)) << "the outline stayed";
        // The field keeps its focus and its text for correcting.
        EXPECT_TRUE(entry->hasFocus());
        EXPECT_EQ(entry->text(), "Nonesuch");
    }
}

// The second refusal does not wait for the first outline to go. A count of exactly one rules out
// both stacked outlines and a second beep that removes the first.
TEST_F(VisibleBellFlash, BeepsInQuickSuccessionKeepOneOutline)
{
    refuseAName();
    refuseAName();
    EXPECT_EQ(entry->parentWidget()->findChildren<QWidget*>(QStringLiteral("visibleBell")).size(), 1);
}

TEST(VisibleBell, WithNoFocusedWidgetFlashesNothing)
{
    // Focus may be left over from elsewhere in the run, so it is cleared first; flash() then has
    // no field to outline and returns null.
    if (QWidget* focused = QApplication::focusWidget())
        focused->clearFocus();
    EXPECT_EQ(VisibleBell::flash(), nullptr);
}

} // namespace
} // namespace tintaro::qttest
