// tintaro-panel --pick as a desktop shortcut runs it: against a desktop
// portal of the test's own on a private bus, and under a real X server
// with a known colour on the screen, picked by a synthetic click.

#include "TestXClient.h"
#include "tests/support/PrivateServers.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QPoint>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

namespace tintaro::qttest {
namespace {

using ::testing::HasSubstr;

// Runs the panel program with --pick as a child process and checks its exit status, standard
// output and standard error. PickProcess builds the child's environment, and finish() turns the
// ended process into an Outcome. The expected colour text is taken from a run of the command line
// program. The portal tests use the offscreen platform and a private session bus. The X11 tests
// name a bus that does not exist, so the colour has to come from the screen, and they drive
// pointer and keys with outside tools.
struct Outcome {
    // -1 stays for a process that crashed or was killed, so such a run cannot pass for a refused
    // pick, which ends with 1.
    int status = -1;
    std::string out;
    std::string err;
};

// Hang guard only: a pick that works ends within a second or two.
constexpr int hangGuardMs = 30'000;

class PickProcess : public ::testing::Test {
protected:
    // Starts from the test's own environment, so PATH and the like remain, and replaces what would
    // tie the run to the user's desktop: the session bus and the configuration and data folders,
    // which move into the test's temporary folder.
    QProcessEnvironment environment(const QString& platform, const std::string& busAddress) const
    {
        QProcessEnvironment settings = QProcessEnvironment::systemEnvironment();
        settings.insert("QT_QPA_PLATFORM", platform);
        settings.insert("DBUS_SESSION_BUS_ADDRESS", QString::fromStdString(busAddress));
        settings.insert("XDG_CONFIG_HOME", home.filePath("config"));
        settings.insert("XDG_DATA_HOME", home.filePath("data"));
        return settings;
    }

    static Outcome finish(QProcess& process)
    {
        Outcome outcome;
        // waitForFinished() is also false when the program could not be started, so a wrong
        // program path ends here too. After the kill, a second wait lets the process end before
        // its status and output are read.
        if (!process.waitForFinished(hangGuardMs)) {
            process.kill();
            process.waitForFinished();
            ADD_FAILURE() << "the pick did not end";
        }
        outcome.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        outcome.out = process.readAllStandardOutput().toStdString();
        outcome.err = process.readAllStandardError().toStdString();
        return outcome;
    }

    Outcome pick(const QProcessEnvironment& settings, const QStringList& extra = {})
    {
        QProcess process;
        process.setProcessEnvironment(settings);
        process.start(QStringLiteral(TINTARO_PANEL_PROGRAM), QStringList{"--pick", "--pickers", pickers} + extra);
        return finish(process);
    }

    /// What `tintaro name` prints for the colour: --pick prints the same.
    static std::string named(const QStringList& arguments)
    {
        QProcess cli;
        cli.start(QStringLiteral(TINTARO_CLI_PROGRAM), QStringList{"name"} + arguments);
        // EXPECT rather than ASSERT, since a fatal assertion returns without a value and cannot
        // stand in a function that returns one.
        EXPECT_TRUE(cli.waitForFinished(hangGuardMs));
        return cli.readAllStandardOutput().toStdString();
    }

    QTemporaryDir home;
    // --pickers takes a folder that holds bundles, while TINTARO_BUNDLE_DIR is one bundle, hence
    // its parent.
    const QString pickers = QStringLiteral(TINTARO_BUNDLE_DIR "/..");
};

TEST_F(PickProcess, ThroughThePortalPrintsTheColourAsTintaroNameDoes)
{
    testsupport::PrivateSessionBus bus;
    if (!bus.isRunning())
        GTEST_SKIP() << bus.problem();
    // The portal's words are components from 0 to 1. 0.0980392 * 255 is 25, or 19 in hexadecimal,
    // and 0.4392157 * 255 is 112, or 70, which gives #191970. 0.5 * 255 is 127.5 and is expected
    // to round up to 128, the 80 in #ff8000.
    const struct {
        QStringList answer;
        QStringList extra;
        int status;
        std::string out;  // empty: compared with stderr's `says`
        const char* says;
    } rows[] = {
        {{"colour", "0.0980392", "0.0980392", "0.4392157"}, {}, 0, named({"#191970"}), ""},
        {{"colour", "1", "0.5", "0"}, {"--json"}, 0, named({"--json", "#ff8000"}), ""},
        {{"colour", "1", "0.5", "0"}, {"--describe"}, 0, named({"--describe", "#ff8000"}), ""},
        {{"colour", "1", "0.5", "0"}, {"--json", "--describe"}, 0, named({"--json", "--describe", "#ff8000"}), ""},
        {{"cancel"}, {}, 1, "", "the pick was cancelled"},
        {{"error"}, {}, 1, "", "the desktop portal refused: no screen to pick from"},
        {{"malformed"}, {}, 1, "", "holds no colour"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.answer.join(' ').toStdString());
        std::vector<std::string> answer;
        for (const QString& word : row.answer)
            answer.push_back(word.toStdString());
        // A fresh portal for each row, since its answer is fixed by its arguments. It goes away at
        // the end of the round, before the next one starts on the same bus.
        testsupport::ReadyServer portal(TINTARO_FAKE_PORTAL, answer, {"DBUS_SESSION_BUS_ADDRESS=" + bus.address()});
        ASSERT_TRUE(portal.isRunning()) << portal.problem();
        const Outcome done = pick(environment("offscreen", bus.address()), row.extra);
        EXPECT_EQ(done.status, row.status) << done.err;
        EXPECT_EQ(done.out, row.out);
        EXPECT_THAT(done.err, HasSubstr(row.says));
    }
}

TEST_F(PickProcess, WithNoWayToPickSaysWhyAndEndsWithOne)
{
    testsupport::PrivateSessionBus bus;
    if (!bus.isRunning())
        GTEST_SKIP() << bus.problem();
    // A bus with no portal, and a missing bus.
    for (const std::string& address : {bus.address(), std::string("unix:path=/nonexistent/tintaro-bus")}) {
        SCOPED_TRACE(address);
        // Both ways of having no portal must end in the same message and in status 1, which a
        // cancelled pick gives as well.
        const Outcome done = pick(environment("offscreen", address));
        EXPECT_EQ(done.status, 1);
        EXPECT_EQ(done.out, "");
        EXPECT_THAT(done.err, HasSubstr("needs a desktop portal or an X11 screen"));
        EXPECT_THAT(done.err, HasSubstr("\"offscreen\""));
    }
}

/// Runs `program` with `arguments` on the display; true when it succeeds.
bool runOnDisplay(const QString& display, const QString& program, const QStringList& arguments, QString* out = nullptr)
{
    QProcess tool;
    QProcessEnvironment settings = QProcessEnvironment::systemEnvironment();
    settings.insert("DISPLAY", display);
    tool.setProcessEnvironment(settings);
    tool.start(program, arguments);
    if (!tool.waitForFinished(hangGuardMs))
        return false;
    // Filled even when the program exits with an error, so a caller that retries sees the output
    // of its last try.
    if (out)
        *out = QString::fromUtf8(tool.readAllStandardOutput());
    return tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
}

// Paints the whole root in one colour, so a click on the bare root has the same expected answer
// wherever it lands.
class X11PickProcess : public PickProcess {
protected:
    void SetUp() override
    {
        // A skip or a failed assertion in SetUp() keeps the test body from running, so the tests
        // may rely on the tools, the server and the painted root.
        for (const char* tool : {"xsetroot", "xdotool"})
            if (!testsupport::findProgram(tool))
                GTEST_SKIP() << tool << " is not installed";
        if (!x.isRunning())
            GTEST_SKIP() << x.problem();
        display = QString::fromStdString(x.display());
        ASSERT_TRUE(runOnDisplay(display, "xsetroot", {"-solid", "#3a7bd5"}));
    }

    /// Starts the pick (at `scale`, when given), waits for its window, then
    /// does `act` with xdotool.
    Outcome pickWith(const QStringList& act, const QStringList& extra = {}, const QString& scale = {})
    {
        QProcess process;
        // With no bus to reach, the portal cannot answer and the pick must read the X screen.
        QProcessEnvironment settings = environment("xcb", "unix:path=/nonexistent/tintaro-bus");
        settings.insert("DISPLAY", display);
        if (!scale.isEmpty())
            settings.insert("QT_SCALE_FACTOR", scale);
        process.setProcessEnvironment(settings);
        process.start(QStringLiteral(TINTARO_PANEL_PROGRAM), QStringList{"--pick", "--pickers", pickers} + extra);
        EXPECT_TRUE(process.waitForStarted(hangGuardMs));
        const QString pid = QString::number(process.processId());
        QElapsedTimer waited;
        waited.start();
        QString windows;
        // xdotool search fails while it finds no window, so the loop asks again after 50 ms until
        // a visible window of this very process is there. Keys sent earlier could miss it.
        while (waited.elapsed() < hangGuardMs && process.state() == QProcess::Running
            && !runOnDisplay(display, "xdotool", {"search", "--onlyvisible", "--pid", pid}, &windows))
            QThread::msleep(50);
        EXPECT_FALSE(windows.trimmed().isEmpty()) << "the pick mode never showed";
        EXPECT_TRUE(runOnDisplay(display, "xdotool", act));
        return finish(process);
    }

    testsupport::XvfbServer x;
    QString display;
};

TEST_F(X11PickProcess, AClickPicksThePixelUnderThePointer)
{
    const Outcome done = pickWith({"mousemove", "200", "150", "click", "1"});
    EXPECT_EQ(done.status, 0) << done.err;
    EXPECT_EQ(done.out, named({"#3a7bd5"}));
    const Outcome json = pickWith({"mousemove", "20", "400", "click", "1"}, {"--json"});
    EXPECT_EQ(json.status, 0) << json.err;
    EXPECT_EQ(json.out, named({"--json", "#3a7bd5"}));
}

TEST_F(X11PickProcess, EscapeCancels)
{
    const Outcome done = pickWith({"key", "Escape"});
    EXPECT_EQ(done.status, 1);
    EXPECT_EQ(done.out, "");
    EXPECT_THAT(done.err, HasSubstr("the pick was cancelled"));
}

// Runs 4 scales by 2 dots by 5 ways to reach the dot, so 40 picks. The positions given to xdotool
// are device pixels, whatever the scale.
TEST_F(X11PickProcess, AtEveryScaleFactorADotOfOneDevicePixelIsPickedAndTheArrowKeysMoveByOne)
{
    qttest::TestXClient client(x.display());
    ASSERT_TRUE(client.isConnected());
    // The same value as the number given to showDot(), and unlike the root's #3a7bd5, so a pick
    // one pixel off gives another colour and fails.
    const std::string dotColour = "#d5203a";
    // At odd and at even coordinates.
    const QPoint dots[] = {{301, 201}, {600, 400}};
    for (const QPoint dot : dots)
        ASSERT_TRUE(client.showDot(dot, 0xd5203a));
    const auto number = [](int value) { return QString::number(value); };
    for (const char* scale : {"1", "1.25", "1.5", "2"}) {
        for (const QPoint dot : dots) {
            SCOPED_TRACE(testing::Message() << "scale " << scale << ", dot at " << dot.x() << "," << dot.y());
            // The arrow rows start one device pixel beside the dot. At scale 2, a Left key that
            // moved by a logical pixel would go from 302 to 300 and miss 301.
            const struct {
                QPoint start;  // where the pointer is when the pick starts
                QStringList act;
            } rows[] = {
                {dot, {"key", "Return"}},
                {dot + QPoint(1, 0), {"key", "Left", "Return"}},
                {dot - QPoint(1, 0), {"key", "Right", "Return"}},
                {dot - QPoint(0, 1), {"key", "Down", "Return"}},
                {QPoint(100, 600), {"mousemove", number(dot.x()), number(dot.y()), "click", "1"}},
            };
            for (const auto& row : rows) {
                SCOPED_TRACE(row.act.join(' ').toStdString());
                ASSERT_TRUE(runOnDisplay(display, "xdotool", {"mousemove", number(row.start.x()), number(row.start.y())}));
                const Outcome done = pickWith(row.act, {}, QString::fromLatin1(scale));
                EXPECT_EQ(done.status, 0) << done.err;
                EXPECT_EQ(done.out, named({QString::fromStdString(dotColour)}));
            }
        }
    }
}

/// The first screen beside a large second one, which the pick must not pay
/// for; the root in stripes of two colours, 32 pixels wide.
class X11PickProcessBesideALargeScreen : public PickProcess {
protected:
    static constexpr int stripe = 32;
    static constexpr const char* left = "#3a7bd5";  // x % 64 < 32
    static constexpr const char* right = "#d5803a";

    void SetUp() override
    {
        for (const char* tool : {"xsetroot", "xdotool"})
            if (!testsupport::findProgram(tool))
                GTEST_SKIP() << tool << " is not installed";
        if (!x.isRunning())
            GTEST_SKIP() << "Xvfb cannot make a 1280x1024 screen beside an 8000x8000 one here: " << x.problem();
        display = QString::fromStdString(x.display());
        // An X bitmap of one stripe set and one clear, tiled over the root;
        // its reader wants the bytes from the line after the brace.
        QFile bitmap(home.filePath("stripes.xbm"));
        ASSERT_TRUE(bitmap.open(QIODevice::WriteOnly));
        // Each row is 8 bytes, or 64 bits: four bytes set for 32 pixels of the -fg colour, then
        // four clear for the -bg colour. The 2 * 32 rows match the height of 64 in the header.
        QByteArrayList rows;
        for (int row = 0; row < 2 * stripe; ++row)
            rows += "0xff, 0xff, 0xff, 0xff, 0x00, 0x00, 0x00, 0x00";
        bitmap.write("#define stripes_width 64\n#define stripes_height 64\nstatic unsigned char stripes_bits[] = {\n"
            + rows.join(",\n") + " };\n");
        bitmap.close();
        ASSERT_TRUE(runOnDisplay(display, "xsetroot", {"-bitmap", bitmap.fileName(), "-fg", left, "-bg", right}));
    }

    testsupport::XvfbServer x{{"1280x1024x24", "8000x8000x24"}};
    QString display;
};

// Starts the pick by hand rather than with pickWith(), which waits for the visible window and so
// would send no early click.
TEST_F(X11PickProcessBesideALargeScreen, AClickSentBeforeThePickWindowShowsPicksThePixelClicked)
{
    // Each pick starts with the pointer on a stripe of the other colour.
    const struct {
        QPoint start;
        // x alone decides the colour: 900 % 64 is 4, below 32, so left; 230 % 64 is 38, so right;
        // 1250 % 64 is 34, right again.
        QPoint clicked;
        const char* colour;
    } rows[] = {
        {{100, 40}, {900, 650}, left},
        {{900, 650}, {230, 300}, right},
        {{230, 300}, {1250, 1000}, right},
        {{1250, 1000}, {4, 1020}, left},
    };
    int early = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.colour);
        ASSERT_TRUE(runOnDisplay(
            display, "xdotool", {"mousemove", QString::number(row.start.x()), QString::number(row.start.y())}));
        QProcess process;
        QProcessEnvironment settings = environment("xcb", "unix:path=/nonexistent/tintaro-bus");
        settings.insert("DISPLAY", display);
        process.setProcessEnvironment(settings);
        process.start(QStringLiteral(TINTARO_PANEL_PROGRAM), QStringList{"--pick", "--pickers", pickers});
        ASSERT_TRUE(process.waitForStarted(hangGuardMs));
        // Clicks the moment the pick holds the pointer, however far it is.
        QString when;
        EXPECT_TRUE(runOnDisplay(display, TINTARO_EARLY_CLICK,
            {QString::number(row.clicked.x()), QString::number(row.clicked.y())}, &when));
        early += when.trimmed() == "early";
        const Outcome done = finish(process);
        EXPECT_EQ(done.status, 0) << done.err;
        EXPECT_EQ(done.out, named({row.colour}));
    }
    // The pick holds the pointer before its window shows: most clicks come
    // before it, and a pick that held it only once shown would see none.
    EXPECT_GT(early, 0);
}

} // namespace
} // namespace tintaro::qttest
