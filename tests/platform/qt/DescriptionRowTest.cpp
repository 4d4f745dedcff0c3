// The panel's colour in plain words and its hue family, under the pages:
// it follows every change of the colour, on every page, as selectable text.

#include "PanelFixture.h"
#include "QtTestEnvironment.h"

#include "apps/panel/DescriptionRow.h"
#include "apps/panel/HostColourPanel.h"
#include "apps/panel/PickMagnifier.h"
#include "naming/text/ColourText.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QColorDialog>
#include <QLabel>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPalette>
#include <QStackedWidget>
#include <QTest>

namespace tintaro::qttest {
namespace {

platform::Colour colourOf(const char* text)
{
    const naming::Fractions fractions = *naming::readColourTextFractions(text);
    return platform::Colour::withCalibratedRed(fractions.red, fractions.green, fractions.blue, 1.0);
}

class DescriptionRow : public ::testing::Test, public PanelFixture {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(openPanel(colourOf("#008080"))); }

    QLabel* label() const { return window->description()->findChild<QLabel*>(QStringLiteral("colourDescription")); }
};

TEST(DescriptionText, SaysTheDesignationThenTheFamily)
{
    EXPECT_EQ(panel::descriptionText(QColor("#ff8000")), "vivid orange · orange family");
    EXPECT_EQ(panel::descriptionText(QColor("#000000")), "black · black family");
    EXPECT_EQ(panel::descriptionText(QColor("#929591")), "medium gray · gray family");
}

TEST_F(DescriptionRow, FollowsThePanelsColourOnEveryPage)
{
    ASSERT_NE(label(), nullptr);
    EXPECT_EQ(label()->text(), "strong bluish green · green family") << "the colour the panel opened with";
    EXPECT_TRUE(label()->textInteractionFlags() & Qt::TextSelectableByMouse);

    // Typed on the Tintaro page.
    QLineEdit* hex = control<QLineEdit>("hexField");
    hex->setFocus();
    hex->selectAll();
    QTest::keyClicks(hex, QStringLiteral("#ff8000"));
    QTest::keyClick(hex, Qt::Key_Return);
    EXPECT_EQ(label()->text(), "vivid orange · orange family");

    // Chosen on the standard page, where the row stays below the page.
    ASSERT_TRUE(window->showPage(QString::fromLatin1(panel::PanelWindow::standardPageName)));
    window->standardPage()->setCurrentColor(QColor("#000080"));
    EXPECT_EQ(label()->text(), "deep blue · blue family");
    const QWidget* pages = window->findChild<QStackedWidget*>();
    ASSERT_NE(pages, nullptr);
    EXPECT_GE(window->description()->mapTo(window.get(), QPoint(0, 0)).y(),
        pages->mapTo(window.get(), QPoint(0, pages->height())).y());

    // Set by the panel itself, as a paste or a pick sets it.
    window->colorPanel().setColor(colourOf("#e50000"));
    EXPECT_EQ(label()->text(), "vivid red · red family");
}

TEST_F(DescriptionRow, IsReadAsTheColourDescriptionInSpokenForm)
{
    ASSERT_NE(label(), nullptr);
    QAccessibleInterface* read = QAccessible::queryAccessibleInterface(label());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->text(QAccessible::Description), "Colour description");
    // A comma for the dot, which some readers say as "middle dot".
    EXPECT_EQ(read->text(QAccessible::Name), "strong bluish green, green family");
    window->colorPanel().setColor(colourOf("#ff8000"));
    EXPECT_EQ(read->text(QAccessible::Name), "vivid orange, orange family");
    EXPECT_EQ(label()->text(), "vivid orange · orange family");
}

/// The magnifier painted for `picked` over an image of that colour: the
/// part of it where the description goes.
QImage magnifiedDescription(const QColor& picked)
{
    const QRect area(QPoint(0, 0), panel::PickMagnifier::size());
    QImage painted(area.size(), QImage::Format_RGB32);
    QImage screen(32, 32, QImage::Format_RGB32);
    screen.fill(picked);
    QPalette palette;
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::WindowText, Qt::black);
    {
        QPainter painter(&painted);
        panel::PickMagnifier::paint(painter, area, screen, QPoint(16, 16), picked, palette);
    }
    return painted.copy(panel::PickMagnifier::descriptionArea(area));
}

int darkPixels(const QImage& image)
{
    int dark = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            dark += qGray(image.pixel(x, y)) < 128;
    return dark;
}

TEST(PickMagnifier, ShowsTheDescriptionBelowTheColourText)
{
    const QRect area(QPoint(0, 0), panel::PickMagnifier::size());
    const QRect description = panel::PickMagnifier::descriptionArea(area);
    EXPECT_TRUE(area.contains(description));
    EXPECT_GE(description.top(), panel::PickMagnifier::cellsAcross * panel::PickMagnifier::cellSize
            + panel::PickMagnifier::textHeight) << "below the grid and the colour text";

    // Words in the window's text colour on its background, and other words
    // for a colour described otherwise: the short "black · black" takes
    // fewer dark pixels than "vivid reddish orange · orange".
    const QImage black = magnifiedDescription(QColor("#000000"));
    const QImage orange = magnifiedDescription(QColor("#ff4000"));
    EXPECT_GT(darkPixels(black), 20);
    EXPECT_GT(darkPixels(orange), darkPixels(black));
}

} // namespace
} // namespace tintaro::qttest
