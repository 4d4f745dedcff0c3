// The panel's pick button on a real X server of the test's own (Xvfb)
// without a desktop portal: the panel's own pick mode, a known colour on
// the screen, the pick driven by synthetic pointer and key events.

#include "PanelFixture.h"
#include "QtTestEnvironment.h"

#include "apps/panel/ScreenPickButton.h"
#include "apps/panel/X11PickMode.h"
#include "naming/search/NearestName.h"
#include "tests/support/PrivateServers.h"

#include <gtest/gtest.h>

#include <QCursor>
#include <QCoreApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QProcess>
#include <QTest>
#include <QWindow>

#include <cstdlib>
#include <memory>

namespace tintaro::qttest {
namespace {

// Hang guard only.
constexpr int hangGuardMs = 20'000;

/// The X server of this run, started before the run's application object
/// is made (the test environment makes it from these settings) and ended
/// after it is gone.
struct DisplayOfThisRun {
    DisplayOfThisRun()
    {
        if (!server->isRunning())
            return;
        ::setenv("DISPLAY", server->display().c_str(), 1);
        ::setenv("QT_QPA_PLATFORM", "xcb", 1);
        // No portal: the panel's own pick mode is the way.
        ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/tintaro-test-bus", 1);
    }
    std::unique_ptr<testsupport::XvfbServer> server = std::make_unique<testsupport::XvfbServer>();
};

DisplayOfThisRun& displayOfThisRun()
{
    static DisplayOfThisRun display;
    return display;
}

[[maybe_unused]] const DisplayOfThisRun& startedEarly = displayOfThisRun();

/// Runs an X tool on the run's display, letting our event loop run meanwhile.
bool runTool(const QString& program, const QStringList& arguments)
{
    QProcess tool;
    tool.start(program, arguments);
    if (!tool.waitForStarted(hangGuardMs))
        return false;
    if (!QTest::qWaitFor([&tool] { return tool.state() == QProcess::NotRunning; }, hangGuardMs))
        return false;
    return tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
}

/// Runs an X tool to its end without letting our event loop run: what it
/// does reaches the server while this process is busy.
bool runToolWhileBusy(const QString& program, const QStringList& arguments)
{
    QProcess tool;
    tool.start(program, arguments);
    return tool.waitForFinished(hangGuardMs) && tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
}

class X11Pick : public ::testing::Test, public PanelFixture {
protected:
    void SetUp() override
    {
        if (!displayOfThisRun().server->isRunning())
            GTEST_SKIP() << displayOfThisRun().server->problem();
        for (const char* tool : {"xsetroot", "xdotool"})
            if (!testsupport::findProgram(tool))
                GTEST_SKIP() << tool << " is not installed";
        ASSERT_TRUE(runTool("xsetroot", {"-solid", "#3a7bd5"}));
        ASSERT_NO_FATAL_FAILURE(openPanel(platform::Colour::withCalibratedRed(0, 0.5, 0.5, 1)));
        window->move(0, 0);
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get(), hangGuardMs));
        button = window->pickButton();
        ASSERT_TRUE(button->isEnabled()) << button->toolTip().toStdString();
        ASSERT_EQ(button->picker()->description(), "the X11 pick mode");
    }

    /// Starts the pick mode and waits until its window is shown and holds the input.
    QWidget* startPick()
    {
        button->click();
        auto* mode = static_cast<panel::X11PickMode*>(button->picker());
        EXPECT_TRUE(QTest::qWaitFor([mode] { return mode->pickWindow() && mode->pickWindow()->isVisible(); }, hangGuardMs));
        QWidget* pickWindow = mode->pickWindow();
        if (pickWindow) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(pickWindow, hangGuardMs));
            // Keys sent before the grab holds go to whichever window has the focus.
            EXPECT_TRUE(QTest::qWaitFor(
                [pickWindow] { return pickWindow->property(panel::X11PickMode::inputHeldProperty).toBool(); }, hangGuardMs));
        }
        return pickWindow;
    }

    void waitForTheEnd()
    {
        EXPECT_TRUE(QTest::qWaitFor([this] { return !button->picker()->isPicking(); }, hangGuardMs));
        processEvents();
    }

    panel::ScreenPickButton* button = nullptr;
};

TEST_F(X11Pick, AClickOnTheScreenPicksItsColourForThePanelAndThePage)
{
    QWidget* pickWindow = startPick();
    ASSERT_NE(pickWindow, nullptr);
    // Right of the panel, on the bare root window.
    const QPoint target(window->frameGeometry().right() + 40, 60);
    ASSERT_TRUE(runTool("xdotool", {"mousemove", QString::number(target.x()), QString::number(target.y())}));
    QTest::qWait(100);  // lets the magnifier follow, for the picture below
    pickWindow->grab().save(QStringLiteral(TINTARO_TEST_ARTEFACTS "/x11-pick-mode.png"));
    ASSERT_TRUE(runTool("xdotool", {"click", "1"}));
    waitForTheEnd();
    EXPECT_EQ(panelComponents(), (std::array<int32_t, 3>{0x3a, 0x7b, 0xd5}));
    const naming::NamingResult named = naming::nameColour(table, {0x3a, 0x7b, 0xd5});
    ASSERT_NE(named.entry, nullptr);
    EXPECT_EQ(control<QLabel>("colorName")->text().toStdString(), named.entry->name());
    EXPECT_TRUE(button->isEnabled());
}

TEST_F(X11Pick, AClickMadeBeforeThePickWindowIsOnTheScreenPicksWhereItWasMade)
{
    // The pointer starts over the panel; the click is on the bare root window.
    const QPoint panelMiddle = window->frameGeometry().center();
    ASSERT_TRUE(runTool("xdotool", {"mousemove", QString::number(panelMiddle.x()), QString::number(panelMiddle.y())}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return QCursor::pos() == panelMiddle; }, hangGuardMs));
    const QPoint target(window->frameGeometry().right() + 40, 60);
    button->click();
    auto* mode = static_cast<panel::X11PickMode*>(button->picker());
    ASSERT_NE(mode->pickWindow(), nullptr);
    ASSERT_FALSE(mode->pickWindow()->windowHandle()->isExposed());
    ASSERT_TRUE(runToolWhileBusy(
        "xdotool", {"mousemove", QString::number(target.x()), QString::number(target.y()), "click", "1"}));
    waitForTheEnd();
    EXPECT_EQ(panelComponents(), (std::array<int32_t, 3>{0x3a, 0x7b, 0xd5}));
}

TEST_F(X11Pick, AClickWhereTheMagnifierIsPicksWhatLiesUnderIt)
{
    QWidget* pickWindow = startPick();
    ASSERT_NE(pickWindow, nullptr);
    // As when a click made early lands where the magnifier then shows.
    ASSERT_TRUE(runTool("xdotool", {"mousemove", "700", "500"}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return pickWindow->geometry().contains(QPoint(760, 560)); }, hangGuardMs));
    // Beside the colour text, where the magnifier shows its own background.
    const QPoint onTheMagnifier = pickWindow->geometry().bottomLeft() + QPoint(3, -3);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(onTheMagnifier - pickWindow->geometry().topLeft()),
        QPointF(onTheMagnifier), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(pickWindow, &press);
    waitForTheEnd();
    EXPECT_EQ(panelComponents(), (std::array<int32_t, 3>{0x3a, 0x7b, 0xd5}));
}

TEST_F(X11Pick, AClickWhereTheMagnifierStandsOverAWindowWaitsForThatWindowToDrawAgain)
{
    QWidget* pickWindow = startPick();
    ASSERT_NE(pickWindow, nullptr);
    // The magnifier over the panel, whose window keeps no background of its
    // own: until the panel draws again, the screen where the magnifier stood
    // still shows the magnifier.
    ASSERT_TRUE(runTool("xdotool", {"mousemove", "100", "100"}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return pickWindow->geometry().topLeft() == QPoint(120, 120); }, hangGuardMs));
    QTest::qWait(100);  // lets it draw the pixels it shows
    // On one of the magnifier's grid lines.
    const QPoint inside(12, 30);
    const QPoint onTheMagnifier = pickWindow->geometry().topLeft() + inside;
    ASSERT_TRUE(window->geometry().contains(onTheMagnifier));
    const QColor panelThere = window->grab().toImage().pixelColor(window->mapFromGlobal(onTheMagnifier));
    ASSERT_NE(pickWindow->grab().toImage().pixelColor(inside), panelThere);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(inside), QPointF(onTheMagnifier), Qt::LeftButton,
        Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(pickWindow, &press);
    waitForTheEnd();
    EXPECT_EQ(panelComponents(), (std::array<int32_t, 3>{panelThere.red(), panelThere.green(), panelThere.blue()}));
}

TEST_F(X11Pick, EscapeLeavesThePanelsColour)
{
    ASSERT_NE(startPick(), nullptr);
    ASSERT_TRUE(runTool("xdotool", {"key", "Escape"}));
    waitForTheEnd();
    EXPECT_EQ(panelComponents(), (std::array<int32_t, 3>{0, 127, 127}));
    EXPECT_EQ(button->lastProblem(), "the pick was cancelled");
}

TEST_F(X11Pick, TheArrowKeysMoveThePointerByAPixelAndReturnPicks)
{
    ASSERT_NE(startPick(), nullptr);
    // Below and right of the panel, on the bare root window.
    ASSERT_TRUE(runTool("xdotool", {"mousemove", "900", "700"}));
    ASSERT_TRUE(QTest::qWaitFor([] { return QCursor::pos() == QPoint(900, 700); }, hangGuardMs));
    ASSERT_TRUE(runTool("xdotool", {"key", "Left", "Left", "Up", "shift+Down"}));
    EXPECT_TRUE(QTest::qWaitFor([] { return QCursor::pos() == QPoint(898, 709); }, hangGuardMs))
        << "the pointer is at " << QCursor::pos().x() << "," << QCursor::pos().y();
    ASSERT_TRUE(runTool("xdotool", {"key", "Return"}));
    waitForTheEnd();
    EXPECT_EQ(panelComponents(), (std::array<int32_t, 3>{0x3a, 0x7b, 0xd5}));
}

TEST_F(X11Pick, TheMotionEchoOfAnEarlierArrowKeyDoesNotMoveTheCursorBack)
{
    QWidget* pickWindow = startPick();
    ASSERT_NE(pickWindow, nullptr);
    const auto pickPoint = [pickWindow] { return pickWindow->property(panel::X11PickMode::cursorProperty).toPoint(); };
    ASSERT_TRUE(runTool("xdotool", {"mousemove", "900", "700"}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return pickPoint() == QPoint(900, 700); }, hangGuardMs));
    // Two presses handled before the server's motion event for the first
    // warp comes back, as when keys are typed quickly: the echo comes last.
    QTest::keyClick(pickWindow, Qt::Key_Left);
    QTest::keyClick(pickWindow, Qt::Key_Left);
    QMouseEvent echo(QEvent::MouseMove, QPointF(899, 700) - pickWindow->geometry().topLeft(), QPointF(899, 700),
        Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(pickWindow, &echo);
    EXPECT_EQ(pickPoint(), QPoint(898, 700));
    // The server's own echoes change nothing either.
    EXPECT_TRUE(QTest::qWaitFor([] { return QCursor::pos() == QPoint(898, 700); }, hangGuardMs));
    QTest::qWait(50);
    EXPECT_EQ(pickPoint(), QPoint(898, 700));
    // A move of the user's own still counts.
    ASSERT_TRUE(runTool("xdotool", {"mousemove", "905", "705"}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return pickPoint() == QPoint(905, 705); }, hangGuardMs));
    ASSERT_TRUE(runTool("xdotool", {"key", "Escape"}));
    waitForTheEnd();
}

} // namespace
} // namespace tintaro::qttest
