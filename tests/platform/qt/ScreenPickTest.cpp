// The panel's pick button against a desktop portal of the test's own on a
// private session bus: the panel's colour and the Tintaro page's name
// follow a picked colour and stay after a cancel, an error, a malformed or
// a missing answer, while the event loop keeps running.

#include "PanelFixture.h"
#include "QtTestEnvironment.h"

#include "apps/panel/PortalColourPicker.h"
#include "apps/panel/ScreenPickButton.h"
#include "naming/text/ColourText.h"
#include "naming/search/NearestName.h"
#include "tests/support/PrivateServers.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QLabel>
#include <QTest>
#include <QTimer>

namespace tintaro::qttest {
namespace {

using ::testing::HasSubstr;

// Hang guard only.
constexpr int hangGuardMs = 20'000;

// A new fixture object is made for each test, so each has a private bus, panel and portal of its
// own. Within one test the portal may be replaced several times while bus and panel stay.
class PortalPick : public ::testing::Test, public PanelFixture {
protected:
    void SetUp() override
    {
        // Skipping returns from SetUp at once, so the panel is not opened and TearDown has to cope
        // with no window.
        if (!bus.isRunning())
            GTEST_SKIP() << bus.problem();
        // The channels are multiples of 1/255, so the starting colour reads back as exactly 0,
        // 128, 128, which the table of failed picks compares with.
        ASSERT_NO_FATAL_FAILURE(openPanel(platform::Colour::withCalibratedRed(0.0, 128 / 255.0, 128 / 255.0, 1.0)));
    }

    void TearDown() override
    {
        // The picker was made on the named connection, so it is taken from the button before that
        // connection is dropped.
        if (window)
            window->pickButton()->setChoice({});
        // connectToBus hands back an existing connection when the name is still in use. Without
        // this the next test would get a link to the bus of this one.
        QDBusConnection::disconnectFromBus(connectionName);
    }

    /// The portal's answer to every pick, through a connection of our own to the private bus.
    void usePortalAnswering(const std::vector<std::string>& answer, int answerMs = hangGuardMs)
    {
        // One portal at a time owns the name.
        portal.reset();
        // The portal learns the address of the private bus through its environment, so it does not
        // answer on the desktop's own session bus.
        portal = std::make_unique<testsupport::ReadyServer>(
            TINTARO_FAKE_PORTAL, answer, std::vector<std::string>{"DBUS_SESSION_BUS_ADDRESS=" + bus.address()});
        ASSERT_TRUE(portal->isRunning()) << portal->problem();
        QDBusConnection connection = QDBusConnection::connectToBus(QString::fromStdString(bus.address()), connectionName);
        ASSERT_TRUE(connection.isConnected());
        // Checked before the picker is made, so that a portal that is not reachable shows up here
        // and not as a puzzling pick result.
        ASSERT_TRUE(panel::PortalColourPicker::isOnBus(connection, nullptr));
        // The first limit stays at the hang guard, and the second is the one a row shortens to see
        // a silent portal given up.
        window->pickButton()->setChoice(
            {std::make_unique<panel::PortalColourPicker>(connection, window.get(),
                 panel::PortalColourPicker::TimeLimits{hangGuardMs, answerMs}),
                {}});
    }

    /// Presses the button and lets the event loop run until the pick ends;
    /// the number of times a timer fired meanwhile.
    int pickAndWait()
    {
        // The ticks come from a 10 ms timer that can fire only while the event loop runs, so a
        // blocking wait inside the pick would leave the count near zero.
        int ticks = 0;
        QTimer heartbeat;
        QObject::connect(&heartbeat, &QTimer::timeout, [&ticks] { ++ticks; });
        heartbeat.start(10);
        window->pickButton()->click();
        // The click returns while the pick is still under way, so this sees the button in
        // mid-pick.
        EXPECT_FALSE(window->pickButton()->isEnabled()) << "a second pick could start during the first";
        EXPECT_TRUE(QTest::qWaitFor([this] { return !window->pickButton()->picker()->isPicking(); }, hangGuardMs));
        processEvents();
        return ticks;
    }

    QString pageName() const { return control<QLabel>("colorName")->text(); }

    // Members are destroyed in reverse order, so the portal ends before the bus it is connected
    // to.
    testsupport::PrivateSessionBus bus;
    std::unique_ptr<testsupport::ReadyServer> portal;
    const QString connectionName = QStringLiteral("tintaro-test-portal-bus");
};

TEST_F(PortalPick, APickedColourBecomesThePanelsAndIsNamed)
{
    // The fractions are cut to seven digits, so the conversion has to round: 0.0980392 * 255 is
    // 24.999996, which must become 25 (0x19), while truncation would give 24.
    ASSERT_NO_FATAL_FAILURE(usePortalAnswering({"colour", "0.0980392", "0.0980392", "0.4392157"}));
    pickAndWait();
    EXPECT_EQ(panelComponents(), (std::array<int32_t, 3>{0x19, 0x19, 0x70}));
    // The expected name comes from a lookup of the same colour, so the test holds whichever name
    // the table gives it.
    const naming::NamingResult named = naming::nameColour(table, {0x19, 0x19, 0x70});
    ASSERT_NE(named.entry, nullptr);
    EXPECT_EQ(pageName().toStdString(), named.entry->name());
    EXPECT_TRUE(window->pickButton()->isEnabled());
    EXPECT_EQ(window->pickButton()->lastProblem(), "");
    // The portal was asked for our own request token.
    EXPECT_THAT(portal->nextLine(), HasSubstr("PickColor - tintaro_"));
}

TEST_F(PortalPick, CtrlShiftPPicksToo)
{
    ASSERT_NO_FATAL_FAILURE(usePortalAnswering({"colour", "1", "0.5", "0"}));
    // A shortcut reaches its window only while that window is active, hence the wait before the
    // key is sent.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get(), hangGuardMs));
    QTest::keyClick(window.get(), Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
    // The panel starts with red at 0, so red at 255 shows that the answer has arrived. The middle
    // channel also tests rounding: 0.5 * 255 is 127.5 and becomes 128.
    EXPECT_TRUE(QTest::qWaitFor([this] { return panelComponents()[0] == 255; }, hangGuardMs));
    EXPECT_EQ(panelComponents(), (std::array<int32_t, 3>{255, 128, 0}));
    EXPECT_EQ(pageName(), "DarkOrange");
}

TEST_F(PortalPick, AnythingButAColourLeavesThePanelsColour)
{
    const struct {
        std::vector<std::string> answer;
        int answerMs;
        const char* says;
    } rows[] = {
        {{"cancel"}, hangGuardMs, "the pick was cancelled"},
        {{"other"}, hangGuardMs, "ended the pick (response 2)"},
        {{"error"}, hangGuardMs, "refused: no screen to pick from"},
        {{"malformed"}, hangGuardMs, "holds no colour"},
        {{"colour", "nan", "0", "0"}, hangGuardMs, "holds no colour"},
        {{"colour", "2", "0", "0"}, hangGuardMs, "holds no colour"},
        {{"silent"}, 400, "gave no answer in 0.4 s"},
    };
    // Every row runs against the same panel, so a colour let through by one row would also fail
    // the rows after it.
    const std::string before = pageName().toStdString();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.says);
        ASSERT_NO_FATAL_FAILURE(usePortalAnswering(row.answer, row.answerMs));
        const int ticks = pickAndWait();
        EXPECT_EQ(panelComponents(), (std::array<int32_t, 3>{0, 128, 128}));
        EXPECT_EQ(pageName().toStdString(), before);
        EXPECT_THAT(window->pickButton()->lastProblem().toStdString(), HasSubstr(row.says));
        EXPECT_TRUE(window->pickButton()->isEnabled());
        // Only the silent row has a short limit. 400 ms would allow about 40 ticks of 10 ms, and
        // asking for more than 10 leaves room for a slow machine.
        if (row.answerMs < hangGuardMs) {
            EXPECT_GT(ticks, 10) << "the event loop stood still while the portal kept silent";
        }
        // The same clearing as in TearDown, needed per row because the next portal is reached
        // through a new connection of the same name.
        window->pickButton()->setChoice({});
        QDBusConnection::disconnectFromBus(connectionName);
    }
}

TEST_F(PortalPick, ABusWithoutAPortalOffersNone)
{
    // No portal is started here: the bus itself works, which sets this reason apart from the one
    // for a missing bus below.
    QDBusConnection connection = QDBusConnection::connectToBus(QString::fromStdString(bus.address()), connectionName);
    QString whyNot;
    EXPECT_FALSE(panel::PortalColourPicker::isOnBus(connection, &whyNot));
    EXPECT_EQ(whyNot, "there is no desktop portal on the session bus");
    // It needs a name of its own, since under the first name connectToBus would return the working
    // connection.
    QDBusConnection nowhere = QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/bus"),
        QStringLiteral("tintaro-test-no-bus"));
    EXPECT_FALSE(panel::PortalColourPicker::isOnBus(nowhere, &whyNot));
    EXPECT_EQ(whyNot, "there is no session bus");
    QDBusConnection::disconnectFromBus(QStringLiteral("tintaro-test-no-bus"));
}

TEST(PickButton, WithoutAWayToPickIsDisabledAndSaysWhy)
{
    // This test needs no bus, so it makes the panel fixture as a plain object and runs even where
    // the portal tests are skipped.
    PanelFixture fixture;
    ASSERT_NO_FATAL_FAILURE(fixture.openPanel(platform::Colour::withCalibratedRed(1, 1, 1, 1)));
    panel::ScreenPickButton* button = fixture.window->pickButton();
    button->setChoice({nullptr, QStringLiteral("no portal, no X11")});
    EXPECT_FALSE(button->isEnabled());
    EXPECT_EQ(button->toolTip(), "no portal, no X11");
    // Offscreen, the session's own choice can only be the portal.
    const panel::ScreenPickerChoice session = panel::chooseScreenColourPicker(nullptr);
    // Which branch runs depends on the session the tests are started in, so both outcomes are
    // accepted, each with its own text.
    if (!session.picker)
        EXPECT_THAT(session.unavailableReason.toStdString(), HasSubstr("\"offscreen\""));
    else
        EXPECT_EQ(session.picker->description(), "the desktop portal");
}

} // namespace
} // namespace tintaro::qttest
