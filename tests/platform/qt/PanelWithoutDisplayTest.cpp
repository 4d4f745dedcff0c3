// tintaro-panel where there is no window system, or one Qt cannot start:
// the command line still works, and every other run ends with status 1 and
// one line that says what is missing, never with an abort.

#include "tests/support/PrivateServers.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <optional>

namespace tintaro::qttest {
namespace {

using ::testing::ContainsRegex;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::StartsWith;

struct Outcome {
    bool exitedNormally = false;  // not killed by a signal (an abort)
    int status = -1;
    std::string out;
    std::string err;
};

// Hang guard only: each of these runs ends within a second.
constexpr int hangGuardMs = 30'000;

/// The variables each row sets (a value) or removes (nothing).
using Variables = std::vector<std::pair<QString, std::optional<QString>>>;

class PanelWithoutDisplay : public ::testing::Test {
protected:
    /// No display of any kind and no session bus, unless `changes` say otherwise.
    Outcome run(const QStringList& arguments, const Variables& changes = {})
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            environment.remove(QString::fromLatin1(name));
        environment.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/tintaro-bus");
        environment.insert("XDG_CONFIG_HOME", home.filePath("config"));
        environment.insert("XDG_DATA_HOME", home.filePath("data"));
        for (const auto& [name, value] : changes)
            value ? environment.insert(name, *value) : environment.remove(name);
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(TINTARO_PANEL_PROGRAM), arguments);
        Outcome outcome;
        if (!process.waitForFinished(hangGuardMs)) {
            process.kill();
            process.waitForFinished();
            ADD_FAILURE() << "the panel did not end";
        }
        outcome.exitedNormally = process.exitStatus() == QProcess::NormalExit;
        outcome.status = process.exitCode();
        outcome.out = process.readAllStandardOutput().toStdString();
        outcome.err = process.readAllStandardError().toStdString();
        return outcome;
    }

    /// One line on standard error, the program's name first.
    static void expectOneLine(const std::string& err)
    {
        EXPECT_THAT(err, StartsWith("tintaro-panel: "));
        EXPECT_THAT(err, EndsWith("\n"));
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    }

    QTemporaryDir home;
    const QString pickers = QStringLiteral(TINTARO_BUNDLE_DIR "/..");
};

TEST_F(PanelWithoutDisplay, HelpAndVersionWorkAndEverythingElseSaysWhatIsMissing)
{
    const Outcome help = run({"--help"});
    EXPECT_TRUE(help.exitedNormally);
    EXPECT_EQ(help.status, 0) << help.err;
    EXPECT_THAT(help.out, StartsWith("usage: tintaro-panel [OPTION]...\n"));
    EXPECT_EQ(help.err, "");

    const Outcome version = run({"--version"});
    EXPECT_TRUE(version.exitedNormally);
    EXPECT_EQ(version.status, 0) << version.err;
    EXPECT_EQ(version.out, "tintaro-panel " TINTARO_VERSION "\n");
    EXPECT_EQ(version.err, "");

    const struct {
        QStringList arguments;
        std::vector<const char*> says;
    } rows[] = {
        {{"--pick", "--pickers", pickers},
            {"needs a desktop portal or an X11 screen", "there is no session bus", "there is no display"}},
        {{}, {"no display", "DISPLAY", "WAYLAND_DISPLAY"}},
        {{"--pickers", pickers, "--screenshot", home.filePath("page.png")}, {"no display", "QT_QPA_PLATFORM=offscreen"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.arguments.join(' ').toStdString());
        const Outcome done = run(row.arguments);
        EXPECT_TRUE(done.exitedNormally);
        EXPECT_EQ(done.status, 1);
        EXPECT_EQ(done.out, "");
        expectOneLine(done.err);
        for (const char* said : row.says)
            EXPECT_THAT(done.err, HasSubstr(said));
    }
    EXPECT_FALSE(QFile::exists(home.filePath("page.png")));
}

TEST_F(PanelWithoutDisplay, AWindowSystemQtCannotStartEndsTheRunWithOneLineInsteadOfAnAbort)
{
    // A display number no X server listens on.
    int free = 4242;
    while (QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(free)))
        ++free;
    const QString unreachable = QStringLiteral(":%1").arg(free);
    const struct {
        Variables changes;
        QStringList arguments;
        std::vector<std::string> says;
    } rows[] = {
        {{{"QT_QPA_PLATFORM", "nonesuch"}}, {}, {"no window system", "\"nonesuch\""}},
        {{{"DISPLAY", unreachable}}, {}, {"no window system", "could not connect to display " + unreachable.toStdString()}},
        // A pick needs no window system: without a portal it says what it lacks.
        {{{"DISPLAY", unreachable}}, {"--pick", "--pickers", pickers},
            {"needs a desktop portal or an X11 screen", "the display " + unreachable.toStdString() + " does not answer"}},
        {{{"QT_QPA_PLATFORM", "xcb"}}, {"--pickers", pickers, "--screenshot", home.filePath("page.png")},
            {"could not connect to display", "QT_QPA_PLATFORM=offscreen"}},
        // A display's name is outside text: its control characters are escaped.
        {{{"DISPLAY", ":9\x1b[2J"}}, {}, {"could not connect to display :9\\x1b[2J"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.changes.front().first.toStdString() + "=" + row.changes.front().second->toStdString());
        const Outcome done = run(row.arguments, row.changes);
        EXPECT_TRUE(done.exitedNormally) << done.err;
        EXPECT_EQ(done.status, 1);
        EXPECT_EQ(done.out, "");
        expectOneLine(done.err);
        for (const std::string& said : row.says)
            EXPECT_THAT(done.err, HasSubstr(said));
    }

    // The command line is read before Qt is asked for anything.
    const Outcome version = run({"--version"}, {{"QT_QPA_PLATFORM", "nonesuch"}});
    EXPECT_EQ(version.status, 0) << version.err;
    EXPECT_EQ(version.out, "tintaro-panel " TINTARO_VERSION "\n");
}

TEST_F(PanelWithoutDisplay, WhenTheWindowSystemStartsQtsMessagesFromItsStartStillReachStandardError)
{
    // Held back while the application is made, then handed on with their categories.
    const QString shot = home.filePath("page.png");
    const Outcome done = run({"--pickers", pickers, "--screenshot", shot},
        {{"QT_QPA_PLATFORM", "offscreen"}, {"QT_DEBUG_PLUGINS", "1"}});
    EXPECT_EQ(done.status, 0) << done.err;
    EXPECT_TRUE(QFile::exists(shot));
    // Qt looks at the platform plug-ins while the application is made only.
    EXPECT_THAT(done.err, ContainsRegex("qt.core.plugin.factoryloader: looking at \"[^\"]*/platforms/libqoffscreen.so\""));
}

// The portal is on the session bus, whatever the display: none set, or
// one set that does not answer (Qt would end the run as it starts on it).
TEST_F(PanelWithoutDisplay, PicksThroughTheDesktopPortalAlone)
{
    testsupport::PrivateSessionBus bus;
    if (!bus.isRunning())
        GTEST_SKIP() << bus.problem();
    testsupport::ReadyServer portal(
        TINTARO_FAKE_PORTAL, {"colour", "1", "0.5", "0"}, {"DBUS_SESSION_BUS_ADDRESS=" + bus.address()});
    ASSERT_TRUE(portal.isRunning()) << portal.problem();
    int free = 4242;
    while (QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(free)))
        ++free;
    const QString busAddress = QString::fromStdString(bus.address());
    const Variables rows[] = {
        {{"DBUS_SESSION_BUS_ADDRESS", busAddress}},
        {{"DBUS_SESSION_BUS_ADDRESS", busAddress}, {"DISPLAY", QStringLiteral(":%1").arg(free)}},
        {{"DBUS_SESSION_BUS_ADDRESS", busAddress}, {"WAYLAND_DISPLAY", home.filePath("no-compositor")}},
        {{"DBUS_SESSION_BUS_ADDRESS", busAddress}, {"DISPLAY", QStringLiteral(":%1").arg(free)},
            {"WAYLAND_DISPLAY", QStringLiteral("wayland-nowhere")}, {"XDG_RUNTIME_DIR", home.path()}},
    };
    for (const Variables& changes : rows) {
        SCOPED_TRACE(changes.back().first.toStdString() + "=" + changes.back().second->toStdString());
        const Outcome done = run({"--pick", "--pickers", pickers}, changes);
        EXPECT_TRUE(done.exitedNormally);
        EXPECT_EQ(done.status, 0) << done.err;
        EXPECT_THAT(done.out, StartsWith("#ff8000\t"));
    }
}

} // namespace
} // namespace tintaro::qttest
