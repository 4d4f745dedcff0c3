// The panel's own pick mode at one scale factor, this binary's own
// (TINTARO_TEST_SCALE_FACTOR, in force before the application is made), on
// an X server of the test's own: a dot of one device pixel, at odd and at
// even coordinates, is shown in the middle of the magnifier, reached by the
// arrow keys one device pixel at a time, and picked.

#include "QtTestEnvironment.h"
#include "TestXClient.h"

#include "apps/panel/PickMagnifier.h"
#include "apps/panel/ScreenPatch.h"
#include "apps/panel/X11PickMode.h"
#include "tests/support/PrivateServers.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include <cstdlib>
#include <memory>
#include <optional>

#ifndef TINTARO_TEST_SCALE_FACTOR
#error "TINTARO_TEST_SCALE_FACTOR names the scale factor of the run"
#endif
#ifndef TINTARO_TEST_SUITE
#error "TINTARO_TEST_SUITE names the suite after the scale factor"
#endif

namespace tintaro::qttest {
namespace {

// Hang guard only.
constexpr int hangGuardMs = 20'000;

// The two colours differ in all three channels, so a blend of neighbouring pixels, as scaling
// might produce, would equal neither.
constexpr std::uint32_t background = 0x3a7bd5;
constexpr std::uint32_t dotColour = 0xd5203a;

// The constants carry no alpha byte. fromRgb ignores alpha and gives an opaque colour, so the
// result compares equal to opaque pixels read from an image.
QColor colourOf(std::uint32_t rgb)
{
    return QColor::fromRgb(QRgb(rgb));
}

/// The X server of this run, with the scale factor, in force before the
/// run's application object is made.
struct DisplayOfThisRun {
    // When the server did not start, the environment is left as it was and the tests skip.
    DisplayOfThisRun()
    {
        if (!server->isRunning())
            return;
        ::setenv("DISPLAY", server->display().c_str(), 1);
        ::setenv("QT_QPA_PLATFORM", "xcb", 1);
        ::setenv("QT_SCALE_FACTOR", TINTARO_TEST_SCALE_FACTOR, 1);
        ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/tintaro-test-bus", 1);
    }
    // The initialiser runs before the constructor's body, so the display name is known when the
    // environment is set.
    std::unique_ptr<testsupport::XvfbServer> server = std::make_unique<testsupport::XvfbServer>();
};

// A function-local static gives the whole process one server, made at the first call.
DisplayOfThisRun& displayOfThisRun()
{
    static DisplayOfThisRun display;
    return display;
}

// Starts the server during static initialisation. Were the first call left to SetUp, the
// application would already exist and have read its platform and scale factor.
[[maybe_unused]] const DisplayOfThisRun& startedEarly = displayOfThisRun();

// Waits by running the event loop, because the pick mode lives in this process and has to handle
// the motion and keys the tool produces. A tool that cannot start, hangs, crashes or exits with a
// code other than 0 counts as failed.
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

// xdotool takes the X server's coordinates, so device pixels go in without any division by the
// scale factor.
bool movePointer(QPoint to)
{
    return runTool("xdotool", {"mousemove", QString::number(to.x()), QString::number(to.y())});
}

// The suite's name is a macro, so that the same tests built for several scale factors are told
// apart in the results.
class TINTARO_TEST_SUITE : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!displayOfThisRun().server->isRunning())
            GTEST_SKIP() << displayOfThisRun().server->problem();
        for (const char* tool : {"xsetroot", "xdotool"})
            if (!testsupport::findProgram(tool))
                GTEST_SKIP() << tool << " is not installed";
        ASSERT_TRUE(runTool("xsetroot", {"-solid", colourOf(background).name()}));
        // Made here and not with the fixture, since there may be no server to connect to. Its dots
        // vanish with it at the end of the test, which leaves the next one a plain background.
        client.emplace(displayOfThisRun().server->display());
        ASSERT_TRUE(client->isConnected());
        // Should the factor not be in force, the tests would pass or fail at some other scale, so
        // they stop here.
        ASSERT_DOUBLE_EQ(QGuiApplication::primaryScreen()->devicePixelRatio(), std::atof(TINTARO_TEST_SCALE_FACTOR));
    }

    void TearDown() override
    {
        // A failed assertion can leave a test in the middle of a pick. Escape ends it, and the
        // wait below lets the mode finish before it is destroyed.
        if (mode.isPicking())
            runTool("xdotool", {"key", "Escape"});
        EXPECT_TRUE(QTest::qWaitFor([this] { return !mode.isPicking(); }, hangGuardMs));
        processEvents();
    }

    /// Starts a pick and waits until its window is shown and holds the input.
    QWidget* startPick()
    {
        // The callback stores the result in the fixture, so a test can go on sending events and
        // look at the outcome later.
        mode.pick([this](const panel::PickOutcome& ended) { outcome = ended; });
        QWidget* window = mode.pickWindow();
        if (!window)
            return nullptr;
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window, hangGuardMs));
        // Being exposed is not enough: keys and clicks sent before the input is held could go to
        // another window.
        EXPECT_TRUE(QTest::qWaitFor(
            [window] { return window->property(panel::X11PickMode::inputHeldProperty).toBool(); }, hangGuardMs));
        return window;
    }

    // In device pixels, like the X server's pointer it is compared with. There must be a pick
    // window, so callers ask only while a pick is running.
    QPoint pickPoint() const { return mode.pickWindow()->property(panel::X11PickMode::cursorProperty).toPoint(); }

    /// Waits until both the X server's pointer and the pick mode are at `pixel`.
    bool bothAt(QPoint pixel) const
    {
        // The server moves its pointer first and the pick mode follows when it handles the event,
        // so either one alone could be seen too early. The window is checked before its property
        // is read.
        return QTest::qWaitFor([&] { return client->pointer() == pixel && mode.pickWindow() && pickPoint() == pixel; },
            hangGuardMs);
    }

    // Comes back empty when the time runs out, so the caller has to check it before use.
    std::optional<panel::PickOutcome> waitForTheEnd()
    {
        EXPECT_TRUE(QTest::qWaitFor([this] { return outcome.has_value(); }, hangGuardMs));
        return outcome;
    }

    std::optional<TestXClient> client;
    panel::X11PickMode mode;
    std::optional<panel::PickOutcome> outcome;
};

/// What the magnifier shows: the colour of a cell of its grid (the middle
/// one is 0, 0), and of the swatch beside its colour text.
struct Magnifier {
    explicit Magnifier(QWidget& window) : image(window.grab().toImage()), ratio(image.devicePixelRatio()) {}

    // Skips one pixel of frame, then whole cells, and samples the middle of the cell to stay clear
    // of its edges. With, say, 11 cells of 10 pixels, cell 0, 0 would be read at 1 + 5 * 10 + 5 =
    // 56 both ways.
    QColor cell(int column, int row) const
    {
        const int half = panel::PickMagnifier::cellsAcross / 2;
        const int size = panel::PickMagnifier::cellSize;
        return at(QPoint(1 + (half + column) * size + size / 2, 1 + (half + row) * size + size / 2));
    }

    // The swatch is taken to be a square as high as the text row, just below the grid, and is read
    // at its middle.
    QColor swatch() const
    {
        const int grid = panel::PickMagnifier::cellsAcross * panel::PickMagnifier::cellSize;
        const int height = panel::PickMagnifier::textHeight;
        return at(QPoint(1 + height / 2, 1 + grid + height / 2));
    }

    // The grab holds device pixels while the layout is in logical ones: at a ratio of 1.25 logical
    // 56 is read at 70.
    QColor at(QPoint logical) const { return image.pixelColor((QPointF(logical) * ratio).toPoint()); }

    // The order of these two matters: the ratio is initialised from the image, so the image must
    // be declared first.
    QImage image;
    qreal ratio;
};

// Odd and even device pixels, each far from the others' magnifier.
const QPoint dots[] = {{301, 201}, {600, 400}, {453, 598}, {800, 151}};

TEST_F(TINTARO_TEST_SUITE, TheDeviceDotUnderThePointerIsInTheMiddleOfTheMagnifierAndTheArrowKeysMoveByOneDevicePixel)
{
    for (const QPoint dot : dots) {
        SCOPED_TRACE(testing::Message() << "dot at " << dot.x() << "," << dot.y());
        ASSERT_TRUE(client->showDot(dot, dotColour));
        ASSERT_TRUE(movePointer(dot));
        // The pick has to start with the pointer already on the dot, because its starting position
        // is checked before any key is sent.
        ASSERT_TRUE(QTest::qWaitFor([&] { return client->pointer() == dot; }, hangGuardMs));
        QWidget* window = startPick();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(pickPoint(), dot);
        {
            const Magnifier shown(*window);
            EXPECT_EQ(shown.cell(0, 0), colourOf(dotColour));
            EXPECT_EQ(shown.swatch(), colourOf(dotColour));
            for (const QPoint beside : {QPoint(-1, 0), QPoint(1, 0), QPoint(0, -1), QPoint(0, 1)})
                EXPECT_EQ(shown.cell(beside.x(), beside.y()), colourOf(background))
                    << "beside the middle by " << beside.x() << "," << beside.y();
        }
        // The positions are absolute, and the cell of the dot is the dot minus the pointer: after
        // Right the pointer is at dot + 1, so the dot shows in column -1. At a factor of 2, a step
        // of one logical pixel would land at dot + 2 and fail. With shift a key moves by 10 device
        // pixels.
        const struct {
            const char* key;
            QPoint at;
            std::optional<QPoint> dotShown;  // the cell that shows the dot, when one does
        } steps[] = {
            {"Right", dot + QPoint(1, 0), QPoint(-1, 0)},
            {"Down", dot + QPoint(1, 1), QPoint(-1, -1)},
            {"Left", dot + QPoint(0, 1), QPoint(0, -1)},
            {"Up", dot, QPoint(0, 0)},
            {"shift+Left", dot - QPoint(10, 0), std::nullopt},
            {"shift+Right", dot, QPoint(0, 0)},
        };
        for (const auto& step : steps) {
            SCOPED_TRACE(step.key);
            ASSERT_TRUE(runTool("xdotool", {"key", step.key}));
            const std::optional<QPoint> pointer = client->pointer();
            EXPECT_TRUE(bothAt(step.at)) << "the pointer is at " << pointer.value_or(QPoint()).x() << ","
                                         << pointer.value_or(QPoint()).y() << ", the pick at " << pickPoint().x()
                                         << "," << pickPoint().y();
            const Magnifier shown(*window);
            if (step.dotShown) {
                EXPECT_EQ(shown.cell(step.dotShown->x(), step.dotShown->y()), colourOf(dotColour));
            }
            // An empty optional also differs from 0, 0, so the middle must show the background in
            // the shift+Left step too.
            if (step.dotShown != QPoint(0, 0)) {
                EXPECT_EQ(shown.cell(0, 0), colourOf(background));
            }
        }
        // The last step has brought the pointer back to the dot, so Return must pick the dot's
        // colour.
        ASSERT_TRUE(runTool("xdotool", {"key", "Return"}));
        const std::optional<panel::PickOutcome> ended = waitForTheEnd();
        ASSERT_TRUE(ended.has_value());
        EXPECT_EQ(ended->kind, panel::PickOutcome::Kind::Picked) << ended->reason.toStdString();
        EXPECT_EQ(ended->colour, colourOf(dotColour));
        // Without the reset the next round's wait would end at once with this round's outcome.
        outcome.reset();
        EXPECT_TRUE(QTest::qWaitFor([this] { return !mode.isPicking(); }, hangGuardMs));
    }
}

TEST_F(TINTARO_TEST_SUITE, AClickOnADeviceDotPicksIt)
{
    // One that no logical point names at 1.25, 1.5 or 2, and an even one.
    const QPoint clicked[] = {{353, 253}, {650, 450}};
    for (const QPoint dot : clicked) {
        SCOPED_TRACE(testing::Message() << "dot at " << dot.x() << "," << dot.y());
        ASSERT_TRUE(client->showDot(dot, dotColour));
        // The pick starts far from the dot, so the right colour can come only from the place of
        // the click.
        ASSERT_TRUE(movePointer(QPoint(100, 600)));
        ASSERT_NE(startPick(), nullptr);
        // One run of the tool moves and clicks with no wait between, so the click can come before
        // the pick mode has caught up with the motion.
        ASSERT_TRUE(runTool("xdotool", {"mousemove", QString::number(dot.x()), QString::number(dot.y()), "click", "1"}));
        const std::optional<panel::PickOutcome> ended = waitForTheEnd();
        ASSERT_TRUE(ended.has_value());
        EXPECT_EQ(ended->kind, panel::PickOutcome::Kind::Picked) << ended->reason.toStdString();
        EXPECT_EQ(ended->colour, colourOf(dotColour));
        outcome.reset();
        EXPECT_TRUE(QTest::qWaitFor([this] { return !mode.isPicking(); }, hangGuardMs));
    }
}

TEST_F(TINTARO_TEST_SUITE, APatchOfTheScreenIsCutOffAtItsEdges)
{
    // The screen is 1024x768 device pixels at every scale factor.
    QScreen* screen = QGuiApplication::primaryScreen();
    EXPECT_EQ(panel::ScreenPatch::screenPixelsAt(*screen, {1023, 767}), QRect(0, 0, 1024, 768));
    // With a reach of 5 a full patch is 11 pixels across. At 2, 765 the columns 0 to 7 and the
    // rows 760 to 767 remain, so it is 8 by 8 and the asked pixel sits at 2, 5. The last valid
    // pixel is 1023, 767, so 1024 or 768 is already outside.
    const struct {
        QPoint at;
        QSize size;  // 0x0: no patch
        QPoint centre;
    } rows[] = {
        {{900, 700}, {11, 11}, {5, 5}},
        {{0, 600}, {6, 11}, {0, 5}},
        {{2, 765}, {8, 8}, {2, 5}},
        {{1023, 767}, {6, 6}, {5, 5}},
        {{1024, 600}, {0, 0}, {}},
        {{600, 768}, {0, 0}, {}},
        {{-1, 600}, {0, 0}, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.at.x() << "," << row.at.y());
        const panel::ScreenPatch patch = panel::ScreenPatch::around(*screen, row.at, 5);
        EXPECT_EQ(patch.image.size(), row.size);
        EXPECT_EQ(patch.valid(), !row.size.isEmpty());
        if (patch.valid()) {
            EXPECT_EQ(patch.centre, row.centre);
            // Reading through the centre checks that it still points inside the image after the
            // cut.
            EXPECT_EQ(patch.image.pixelColor(patch.centre), colourOf(background));
        }
    }
}

} // namespace
} // namespace tintaro::qttest
