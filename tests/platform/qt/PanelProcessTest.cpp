// The tintaro-panel program as a user runs it, without a display.

#include "base/TextEscape.h"
#include "tests/support/LoopbackServer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QColor>
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <sys/stat.h>

namespace tintaro::qttest {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::Not;

// What one run of the program left behind: its exit code and the raw bytes of both output streams.
// `run` fills it only after the process has ended, so the texts are complete and can be compared
// whole.
struct Outcome {
    int status;
    std::string out;
    std::string err;
};

// Each test gets a new fixture and with it a new, empty home. Runs within one test share that
// home, so a settings file or a bundle that a test puts there is what its next run finds.
class PanelProcess : public ::testing::Test {
protected:
    // Starts the real program, blocks until it ends and hands back what it said. The child starts
    // from the test's own environment, so whatever the build needs there still reaches it; only
    // the variables that would tie a run to this machine are replaced.
    Outcome run(const QStringList& arguments, const std::vector<std::pair<QString, QString>>& extraEnvironment = {})
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The extras go in before the fixed values, so a test can add variables such as LD_DEBUG
        // but cannot redirect the platform, the home folders or the proxies: the later inserts
        // overwrite them.
        for (const auto& [name, value] : extraEnvironment)
            environment.insert(name, value);
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("XDG_CONFIG_HOME", home.filePath("config"));
        environment.insert("XDG_DATA_HOME", home.filePath("data"));
        // The version check goes nowhere: its proxy refuses at once.
        const QString nowhere = QString::fromStdString(refusing.url("/"));
        // Both spellings are set because programs and libraries differ in which one they read.
        for (const char* proxy : {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "ALL_PROXY"})
            environment.insert(QString::fromLatin1(proxy), nowhere);
        // A host listed here would bypass the proxy, and the run could then reach the network.
        environment.remove("no_proxy");
        environment.remove("NO_PROXY");
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(TINTARO_PANEL_PROGRAM), arguments);
        // An EXPECT, since ASSERT needs a function that returns void. A run that exceeds the
        // minute is reported as a failure, and the test still goes on to its own checks.
        EXPECT_TRUE(process.waitForFinished(60000));
        return {process.exitCode(), process.readAllStandardOutput().toStdString(),
            process.readAllStandardError().toStdString()};
    }

    testsupport::ClosedPort refusing;
    // Holds the settings, the data folder and the screenshots of a test, and is deleted with the
    // fixture.
    QTemporaryDir home;
    // `--pickers` takes the folder that holds bundles, not a bundle, hence the step up from the
    // bundle's own path.
    const QString pickers = QStringLiteral(TINTARO_BUNDLE_DIR "/..");
};

TEST_F(PanelProcess, TakesAScreenshotOfTheRequestedPageAndColourAndRemembersNothing)
{
    const QString shot = home.filePath("page.png");
    const Outcome done = run({"--pickers", pickers, "--page", "Tintaro", "--color", "#ff8000", "--screenshot", shot});
    // The program's standard error is attached to the failure, since the status alone would not
    // tell why a run ended badly. ASSERT, because the checks below need the picture.
    ASSERT_EQ(done.status, 0) << done.err;
    const QImage picture(shot);
    ASSERT_FALSE(picture.isNull());
    EXPECT_GT(picture.width(), 300);
    EXPECT_GT(picture.height(), 360);
    // The panel's swatch shows the colour just below the toolbar, at the left.
    bool swatchFound = false;
    // Walks down one column, a quarter of the way across, through the upper third of the picture,
    // and stops at the first exact match. With a picture 400 wide and 600 high that is x = 100 and
    // rows 0 to 199. #ff8000 is 255, 128, 0, and no tolerance is given. Scanning rather than
    // reading a fixed row keeps the test independent of the toolbar's height.
    for (int y = 0; y < picture.height() / 3 && !swatchFound; ++y)
        swatchFound = picture.pixelColor(picture.width() / 4, y) == QColor(255, 128, 0);
    EXPECT_TRUE(swatchFound);
    // The same file the history tests write under XDG_CONFIG_HOME. If a screenshot run stored its
    // colour, the file would exist by now.
    EXPECT_FALSE(QFile::exists(home.filePath("config/Tintaro/tintaro-panel.conf")));
}

/// Whether some pixel of the picture lies within `slack` of `colour` in every channel.
bool shows(const QImage& picture, const QColor& colour, int slack)
{
    // Stops at the first match. A null picture has no pixels and gives false, so a caller that
    // expects false must first make sure the picture was loaded.
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QColor pixel = picture.pixelColor(x, y);
            // The slack applies to each channel separately, limits included. For #8ab4f8 (138,
            // 180, 248) and a slack of 24, red may be 114 to 162, green 156 to 204 and blue 224
            // upwards. Smoothed text blends with its background, so exact equality could miss a
            // thin link.
            if (std::abs(pixel.red() - colour.red()) <= slack && std::abs(pixel.green() - colour.green()) <= slack
                && std::abs(pixel.blue() - colour.blue()) <= slack)
                return true;
        }
    return false;
}

// The credits' navy link on a dark theme would be unreadable: it is drawn
// in the theme's link colour instead.
TEST_F(PanelProcess, PicturesTheAboutSheetInTheDarkThemeWithAReadableLink)
{
    const QString shot = home.filePath("about.png");
    const Outcome done = run({"--pickers", pickers, "--page", "Tintaro", "--dark", "--about", "--screenshot", shot});
    ASSERT_EQ(done.status, 0) << done.err;
    const QImage picture(shot);
    // Without this the navy check below would pass on a picture that was never written.
    ASSERT_FALSE(picture.isNull());
    // qGray weighs the channels into one value from 0 (black) to 255 (white). The pixel lies near
    // the corner, away from the sheet's text.
    EXPECT_LT(qGray(picture.pixel(2, 2)), 80) << "a dark background";
    EXPECT_TRUE(shows(picture, QColor(0x8a, 0xb4, 0xf8), 24)) << "the link in the theme's link colour";
    EXPECT_FALSE(shows(picture, QColor(0x00, 0x00, 0x80), 16)) << "no navy text";

    // The option is refused for a page without a sheet, with the usage status 2. Reusing `shot` is
    // harmless, as the first picture is already in memory and this run's file is not looked at.
    const Outcome standard = run({"--pickers", pickers, "--page", "standard", "--about", "--screenshot", shot});
    EXPECT_EQ(standard.status, 2);
    EXPECT_THAT(standard.err, HasSubstr("the standard page has no about sheet"));
}

TEST_F(PanelProcess, SaysWhatIsWrongAndEndsWithUsageStatus)
{
    // Each row pairs a command line with a part of the message it must cause. The second and third
    // have no `--screenshot`, so they rely on the error itself to end the run before a window
    // would wait for a user.
    const struct {
        QStringList arguments;
        const char* says;
    } rows[] = {
        {{"--pickers", pickers, "--page", "Nonesuch", "--screenshot", "x.png"}, "no page named 'Nonesuch' (pages: Tintaro, standard)"},
        {{"--pickers", pickers, "--color", "Nonesuch"}, "--color 'Nonesuch': not a colour form nor a name of the table"},
        {{"--bogus"}, "Unknown option 'bogus'"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.says);
        const Outcome done = run(row.arguments);
        EXPECT_EQ(done.status, 2);
        EXPECT_THAT(done.err, HasSubstr(row.says));
    }
}

// --color reads every form tintaro name reads, the names of the Tintaro
// bundle's own table among them, whatever their case.
TEST_F(PanelProcess, StartsWithAColourInAnyFormOrNamedByTheTable)
{
    // A private copy of the bundle, because its colour table is replaced below and the built one
    // must stay as it is for the other tests.
    const std::filesystem::path folder = home.filePath("own").toStdString();
    std::filesystem::create_directories(folder);
    std::filesystem::copy(TINTARO_BUNDLE_DIR, folder / "Tintaro.colorPicker", std::filesystem::copy_options::recursive);
    {
        // The inner block closes the stream, and so flushes the table, before any run reads it.
        std::ofstream table(folder / "Tintaro.colorPicker/Contents/Resources/colors.plist", std::ios::trunc);
        table << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                 "<key>Mountbatten Pink</key><string>#997A8D</string><key>Teal</key><string>#008080</string>"
                 "</dict></plist>\n";
    }
    const QString own = QString::fromStdString(folder.string());
    // The first row differs from the table's `Mountbatten Pink` in case. `#abc` doubles each digit
    // to #aabbcc, `ff8000` does without the hash, and `#11223344` shows as #112233, its last pair
    // not reaching the swatch. The oklch row must come out as exactly 125, 35, 41 after rounding
    // to whole channels.
    const struct {
        const char* colour;
        QColor shown;
    } rows[] = {
        {"mountbatten pink", QColor("#997a8d")},
        {"#abc", QColor("#aabbcc")},
        {"rgb(1,2,3)", QColor(1, 2, 3)},
        {"ff8000", QColor("#ff8000")},
        {"#11223344", QColor("#112233")},
        {"oklch(40.101% 0.12332 21.555)", QColor(125, 35, 41)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.colour);
        const QString shot = home.filePath("shot.png");
        const Outcome done = run({"--pickers", own, "--page", "Tintaro", "--color", row.colour, "--screenshot", shot});
        // All rows write to the same file, so a failed run would leave the previous row's picture
        // to be judged. Stopping here prevents that, at the price of skipping the remaining rows.
        ASSERT_EQ(done.status, 0) << done.err;
        // The swatch at the top shows the panel's colour.
        const QImage picture(shot);
        ASSERT_FALSE(picture.isNull());
        // Reads one fixed row instead of scanning, so row 70 has to lie inside the swatch. A
        // taller toolbar or a moved swatch breaks this line even when the colour is right.
        const QColor swatch = picture.pixelColor(picture.width() / 4, 70);
        EXPECT_EQ(swatch, row.shown);
    }
}

TEST_F(PanelProcess, PrintsTheHistoryNewestFirstNamedAsTheToolNamesIt)
{
    // Must come before the settings are written: it relies on the new home having no history at
    // all.
    EXPECT_EQ(run({"--pickers", pickers, "--history"}).out, "") << "an empty history prints nothing";
    {
        // QSettings writes its file at the latest when it is destroyed. The block ends its life
        // before the next run starts, which otherwise might still find no history.
        QSettings stored(home.filePath("config/Tintaro/tintaro-panel.conf"), QSettings::IniFormat);
        // Stored newest first, the order in which the lines are expected. The third entry is no
        // colour and must be left out of both listings.
        stored.setValue("history", QStringList{"#008081", "#ff8000", "not a colour"});
    }
    const Outcome text = run({"--pickers", pickers, "--history"});
    EXPECT_EQ(text.status, 0) << text.err;
    // Tab-separated: the stored colour, the nearest name, that name's own colour and a score.
    // #008081 is one step of blue away from Teal and still scores 100, so 100 does not mean an
    // exact match.
    EXPECT_EQ(text.out, "#008081\tTeal\t#008080\t100\n#ff8000\tDarkOrange\t#ff8c00\t99\n");
    const Outcome json = run({"--pickers", pickers, "--history", "--json"});
    EXPECT_EQ(json.status, 0) << json.err;
    // 0x80 is 128 and 0x81 is 129. Only the start of the object is compared, so fields after `b`
    // may change without touching this test.
    EXPECT_THAT(json.out, HasSubstr("{\"input\":\"#008081\",\"r\":0,\"g\":128,\"b\":129,"));
    // One object to a line: two newlines for the two valid entries.
    EXPECT_EQ(std::count(json.out.begin(), json.out.end(), '\n'), 2);
    // The two options exclude each other, which counts as wrong usage.
    EXPECT_EQ(run({"--history", "--pick"}).status, 2);
}

TEST_F(PanelProcess, NamesFromTheListTheSettingsChooseOrSaysWhyNot)
{
    // Writes both keys on each call and closes the settings on return, so the run that follows
    // sees exactly this list and a history of one colour, whatever was chosen before.
    const auto choose = [this](const char* list) {
        QSettings stored(home.filePath("config/Tintaro/tintaro-panel.conf"), QSettings::IniFormat);
        stored.setValue("history", QStringList{"#ff8000"});
        stored.setValue("nameList", QString::fromLatin1(list));
    };
    choose("xkcd");
    const Outcome listed = run({"--pickers", pickers, "--history"});
    EXPECT_EQ(listed.status, 0) << listed.err;
    // The same #ff8000 that the page's own table calls DarkOrange: the different name and colour
    // prove that the chosen list was used.
    EXPECT_EQ(listed.out, "#ff8000\tpumpkin orange\t#fb7d07\t97\n");
    EXPECT_THAT(listed.err, Not(HasSubstr("name list")));

    // A list that is not installed: the page's own table, and a note.
    choose("klingon");
    const Outcome gone = run({"--pickers", pickers, "--history"});
    EXPECT_EQ(gone.status, 0) << gone.err;
    EXPECT_EQ(gone.out, "#ff8000\tDarkOrange\t#ff8c00\t99\n");
    // The run still succeeds; the fallback is only noted on standard error. The curly quotes are
    // compared as UTF-8 bytes.
    EXPECT_THAT(gone.err, HasSubstr("The name list \u201cklingon\u201d is not installed: Tintaro names from its own table"));
    const QString shot = home.filePath("page.png");
    // Showing the page gives the same note as listing the history, so the two paths are checked
    // separately.
    const Outcome shown = run({"--pickers", pickers, "--page", "Tintaro", "--screenshot", shot});
    EXPECT_EQ(shown.status, 0) << shown.err;
    EXPECT_THAT(shown.err, HasSubstr("\u201cklingon\u201d is not installed"));

    // A key that no index could hold is not read at all.
    choose("../../etc/passwd");
    // The result is the same fallback as for `klingon`, but without a note: the key is dropped
    // before it is looked up as a list.
    const Outcome refused = run({"--pickers", pickers, "--history"});
    EXPECT_EQ(refused.out, "#ff8000\tDarkOrange\t#ff8c00\t99\n");
    EXPECT_THAT(refused.err, Not(HasSubstr("name list")));
}

TEST_F(PanelProcess, HelpAndVersion)
{
    const Outcome help = run({"--help"});
    EXPECT_EQ(help.status, 0);
    for (const char* option : {"--pickers", "--color", "--page", "--screenshot", "--dark", "--about", "--version"})
        EXPECT_THAT(help.out, HasSubstr(option));
    const Outcome version = run({"--version"});
    EXPECT_EQ(version.status, 0);
    // The literals around the macro are joined at compile time, so the expected line follows the
    // build's version.
    EXPECT_EQ(version.out, "tintaro-panel " TINTARO_VERSION "\n");
}

TEST_F(PanelProcess, AMissingPickersFolderIsReportedAndTheNextOneFound)
{
    const QString shot = home.filePath("page.png");
    // `empty` is never created, so the only folder given is missing. Status 0 and a picture
    // therefore mean that the bundle came from one of the places the program searches by itself.
    const Outcome done = run({"--pickers", home.filePath("empty"), "--page", "Tintaro", "--screenshot", shot});
    EXPECT_EQ(done.status, 0) << done.err;
    EXPECT_THAT(done.err, HasSubstr("is not a folder"));
    EXPECT_FALSE(QImage(shot).isNull());
}

// The user's own pickers folder, empty or holding only what is no bundle,
// hides nothing: the Tintaro page comes from the next folder that holds it
// (here the build tree's, beside the program as an installed one is). A
// copy of the bundle in the user's folder is the one loaded.
TEST_F(PanelProcess, PickerFoldersAreSearchedInOrderAndTheFirstCopyOfABundleWins)
{
    // Follows from the XDG_DATA_HOME that `run` sets; the two must change together.
    const std::filesystem::path users = home.filePath("data").toStdString() + "/tintaro/pickers";
    const auto showsTintaro = [this](const std::vector<std::pair<QString, QString>>& environment, const char* colour) {
        const Outcome done = run({"--page", "Tintaro", "--color", colour, "--screenshot", home.filePath("t.png")},
            environment);
        EXPECT_EQ(done.status, 0) << done.err;
        EXPECT_THAT(done.err, Not(HasSubstr("no page named")));
        return done;
    };
    // The cases are an empty folder, one holding an unrelated entry, and one holding a directory
    // with the bundle's name but nothing in its Contents. create_directories makes a directory of
    // each, README too.
    for (const char* held : {"", "README", "Tintaro.colorPicker/Contents/"}) {
        SCOPED_TRACE(std::string("user's folder holding '") + held + "'");
        // Clears what the previous round left, so each case stands alone.
        std::filesystem::remove_all(users);
        std::filesystem::create_directories(users / held);
        showsTintaro({}, "#ff8000");
        // So does one given on the command line.
        const Outcome given = run({"--pickers", QString::fromStdString(users.string()), "--page", "Tintaro",
            "--screenshot", home.filePath("g.png")});
        EXPECT_EQ(given.status, 0) << given.err;
    }

    // The last round left an incomplete bundle here; the copy needs a clean folder to be a
    // faithful one.
    std::filesystem::remove_all(users);
    std::filesystem::create_directories(users);
    std::filesystem::copy(TINTARO_BUNDLE_DIR, users / "Tintaro.colorPicker", std::filesystem::copy_options::recursive);
    // The temporary stream truncates the copied table and closes it at the end of the statement,
    // before the next run reads it.
    std::ofstream(users / "Tintaro.colorPicker/Contents/Resources/colors.plist")
        << R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><dict>)"
           R"(<key>Users Own Orange</key><string>#ff8001</string></dict></plist>)";
    // --color reads names of the loaded Tintaro bundle's table.
    showsTintaro({}, "Users Own Orange");
    // The user's copy with the new name is still in place. The name is nevertheless unknown, which
    // shows that a folder from the command line is searched before the user's own.
    const Outcome shipped = run({"--color", "Users Own Orange", "--screenshot", home.filePath("s.png"), "--pickers",
        QString::fromStdString(std::filesystem::path(TINTARO_BUNDLE_DIR).parent_path().string())});
    EXPECT_EQ(shipped.status, 2) << "the shipped table has no such name";
}

// A table that is a pipe or a device is never read, and the page names
// nothing: the panel says why rather than nothing.
TEST_F(PanelProcess, SaysWhyAPageWhoseTableIsNoRegularFileNamesNothing)
{
    const std::filesystem::path folder = home.filePath("pickers").toStdString();
    const std::filesystem::path table = folder / "Tintaro.colorPicker/Contents/Resources/colors.plist";
    std::filesystem::create_directories(folder);
    std::filesystem::copy(TINTARO_BUNDLE_DIR, folder / "Tintaro.colorPicker", std::filesystem::copy_options::recursive);
    for (const char* kind : {"device", "pipe"}) {
        SCOPED_TRACE(kind);
        // The first round removes the copied table, the second the symlink; remove does not follow
        // links, so the device itself is untouched.
        std::filesystem::remove(table);
        // Compared through a string_view, as == on two char pointers would compare addresses.
        // /dev/zero never reaches an end, and opening a pipe that has no writer blocks, so a
        // program that tried to read either would run into the time limit of `run`.
        if (std::string_view(kind) == "device")
            std::filesystem::create_symlink("/dev/zero", table);
        else
            ASSERT_EQ(::mkfifo(table.c_str(), 0600), 0);
        const Outcome done = run({"--pickers", QString::fromStdString(folder.string()), "--page", "Tintaro",
            "--screenshot", home.filePath("shot.png")});
        EXPECT_EQ(done.status, 0) << done.err;
        // The whole message is compared, path included: it must name the table and the reason,
        // while the page itself still opens with status 0.
        EXPECT_THAT(done.err, HasSubstr("tintaro: the colour table " + table.string()
                                  + " holds no colours (it is not a regular file); no colour is named\n"));
    }
}

// Outside texts in the panel's messages (a bundle's folder name, the
// arguments, paths) reach the terminal escaped, as tintaro writes them: an
// OSC sequence would retitle the terminal, a right-to-left override would
// reorder the line.
TEST_F(PanelProcess, EscapesOutsideTextInEveryMessage)
{
    // A title-setting sequence ended by BEL, a clear-screen sequence and U+202E in its three UTF-8
    // bytes. It contains no slash, so it can also serve as a single folder name.
    const std::string hostile = "\x1b]0;PWNED\x07\x1b[2J\xe2\x80\xae" "x";
    // Each control byte, and each byte of U+202E, becomes a backslash, an x and two hex digits.
    // The printable characters between them stay as they are.
    const std::string shown = "\\x1b]0;PWNED\\x07\\x1b[2J\\xe2\\x80\\xaex";
    const QString text = QString::fromStdString(hostile);
    const std::filesystem::path folder = home.filePath("hostile").toStdString();
    // The folder is left empty, which makes the program skip it and print its name.
    std::filesystem::create_directories(folder / (hostile + ".colorPicker"));
    const QString hostileFolder = QString::fromStdString(folder.string());
    const QString shot = home.filePath("shot.png");
    // One row for each way outside text gets into a message: a bundle's name, a missing folder, a
    // colour, a page name, a file that cannot be written and an unknown option. Some of these runs
    // succeed and others fail, so the status is not compared.
    const struct {
        QStringList arguments;
        std::string says;
    } rows[] = {
        {{"--pickers", hostileFolder, "--page", "standard", "--screenshot", shot},
            "tintaro-panel: skipped " + folder.string() + "/" + shown + ".colorPicker: no Contents/Info.plist\n"},
        {{"--pickers", home.filePath("missing") + text, "--page", "standard", "--screenshot", shot},
            "/missing" + shown + " is not a folder\n"},
        {{"--color", text}, "tintaro-panel: --color '" + shown + "': "},
        {{"--pickers", pickers, "--page", text, "--screenshot", shot}, "tintaro-panel: no page named '" + shown + "'"},
        {{"--pickers", pickers, "--page", "Tintaro", "--screenshot", home.filePath("no/such/") + text + ".png"},
            "/no/such/" + shown + ".png\n"},
        {{"--" + text}, "Unknown option '" + shown + "'"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.says);
        const Outcome done = run(row.arguments);
        EXPECT_THAT(done.err, HasSubstr(row.says));
        std::string_view err = done.err;
        // Checks every line, not just the expected one, and takes the newlines out first because
        // they are legitimate here.
        while (!err.empty()) {
            const std::string_view line = err.substr(0, err.find('\n'));
            EXPECT_FALSE(base::holdsTerminalUnsafe(line)) << line;
            // The extra one skips the newline. A last line without one has nothing more to skip:
            // for a remaining "ab", min(2, 3) removes 2, where removing 3 would go past the end.
            err.remove_prefix(std::min(err.size(), line.size() + 1));
        }
    }
}

/// The libraries the dynamic loader initialised, as its LD_DEBUG=libs report names them.
std::vector<std::string> librariesInitialised(const std::string& report)
{
    std::vector<std::string> libraries;
    std::istringstream lines(report);
    // The marker is 14 characters long, so `calling init: /lib/libx.so` yields `/lib/libx.so`.
    // Lines without it, such as search attempts, are passed over: a library that was merely looked
    // for does not count.
    for (std::string line; std::getline(lines, line);)
        if (const std::size_t at = line.find("calling init: "); at != std::string::npos)
            libraries.push_back(line.substr(at + 14));
    return libraries;
}

// Every class a layout may name is built into Qt's form loader, so no
// designer plug-in on the plug-in path is loaded (Qt Quick's would bring
// Qt QML, Qt Quick and Qt Network with it).
TEST_F(PanelProcess, ProvidingThePageLoadsNoDesignerPlugin)
{
    // The loader writes its report to standard error, among the program's own messages. The
    // plug-in path makes a designer plug-in available, so its absence from the report means that
    // it was not wanted, not that it could not be found.
    const Outcome done = run({"--pickers", pickers, "--page", "Tintaro", "--screenshot", home.filePath("page.png")},
        {{"LD_DEBUG", "libs"}, {"QT_PLUGIN_PATH", TINTARO_STRAY_PLUGIN_PATH}});
    ASSERT_EQ(done.status, 0) << done.err;
    const std::vector<std::string> libraries = librariesInitialised(done.err);
    // The checks below would all pass on an empty list. Finding the page's own library first
    // proves that there is a report to search.
    ASSERT_THAT(libraries, Contains(HasSubstr("Tintaro.so"))) << "no loader report: is LD_DEBUG honoured here?";
    EXPECT_THAT(libraries, Not(Contains(HasSubstr(TINTARO_STRAY_DESIGNER_PLUGIN))));
    EXPECT_THAT(libraries, Not(Contains(HasSubstr("/designer/"))));
    EXPECT_THAT(libraries, Not(Contains(HasSubstr("libQt6Qml"))));
    EXPECT_THAT(libraries, Not(Contains(HasSubstr("libQt6Network"))));
}

} // namespace
} // namespace tintaro::qttest
