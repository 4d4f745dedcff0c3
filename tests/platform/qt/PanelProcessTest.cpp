// The tintaro-panel program as a user runs it, without a display.

#include "tests/support/LoopbackServer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QColor>
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdlib>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace tintaro::qttest {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::Not;

struct Outcome {
    int status;
    std::string out;
    std::string err;
};

class PanelProcess : public ::testing::Test {
protected:
    Outcome run(const QStringList& arguments, const std::vector<std::pair<QString, QString>>& extraEnvironment = {})
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const auto& [name, value] : extraEnvironment)
            environment.insert(name, value);
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("XDG_CONFIG_HOME", home.filePath("config"));
        environment.insert("XDG_DATA_HOME", home.filePath("data"));
        // The version check goes nowhere: its proxy refuses at once.
        const QString nowhere = QString::fromStdString(refusing.url("/"));
        for (const char* proxy : {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "ALL_PROXY"})
            environment.insert(QString::fromLatin1(proxy), nowhere);
        environment.remove("no_proxy");
        environment.remove("NO_PROXY");
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(TINTARO_PANEL_PROGRAM), arguments);
        EXPECT_TRUE(process.waitForFinished(60000));
        return {process.exitCode(), process.readAllStandardOutput().toStdString(),
            process.readAllStandardError().toStdString()};
    }

    testsupport::ClosedPort refusing;
    QTemporaryDir home;
    const QString pickers = QStringLiteral(TINTARO_BUNDLE_DIR "/..");
};

TEST_F(PanelProcess, TakesAScreenshotOfTheRequestedPageAndColourAndRemembersNothing)
{
    const QString shot = home.filePath("page.png");
    const Outcome done = run({"--pickers", pickers, "--page", "Tintaro", "--color", "#ff8000", "--screenshot", shot});
    ASSERT_EQ(done.status, 0) << done.err;
    const QImage picture(shot);
    ASSERT_FALSE(picture.isNull());
    EXPECT_GT(picture.width(), 300);
    EXPECT_GT(picture.height(), 360);
    // The panel's swatch shows the colour just below the toolbar, at the left.
    bool swatchFound = false;
    for (int y = 0; y < picture.height() / 3 && !swatchFound; ++y)
        swatchFound = picture.pixelColor(picture.width() / 4, y) == QColor(255, 128, 0);
    EXPECT_TRUE(swatchFound);
    EXPECT_FALSE(QFile::exists(home.filePath("config/Tintaro/tintaro-panel.conf")));
}

/// Whether some pixel of the picture lies within `slack` of `colour` in every channel.
bool shows(const QImage& picture, const QColor& colour, int slack)
{
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QColor pixel = picture.pixelColor(x, y);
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
    ASSERT_FALSE(picture.isNull());
    EXPECT_LT(qGray(picture.pixel(2, 2)), 80) << "a dark background";
    EXPECT_TRUE(shows(picture, QColor(0x8a, 0xb4, 0xf8), 24)) << "the link in the theme's link colour";
    EXPECT_FALSE(shows(picture, QColor(0x00, 0x00, 0x80), 16)) << "no navy text";

    const Outcome standard = run({"--pickers", pickers, "--page", "standard", "--about", "--screenshot", shot});
    EXPECT_EQ(standard.status, 2);
    EXPECT_THAT(standard.err, HasSubstr("the standard page has no about sheet"));
}

TEST_F(PanelProcess, SaysWhatIsWrongAndEndsWithUsageStatus)
{
    const struct {
        QStringList arguments;
        const char* says;
    } rows[] = {
        {{"--pickers", pickers, "--page", "Nonesuch", "--screenshot", "x.png"}, "no page named 'Nonesuch' (pages: Tintaro, standard)"},
        {{"--color", "orange"}, "'orange' is not a colour text"},
        {{"--bogus"}, "Unknown option 'bogus'"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.says);
        const Outcome done = run(row.arguments);
        EXPECT_EQ(done.status, 2);
        EXPECT_THAT(done.err, HasSubstr(row.says));
    }
}

TEST_F(PanelProcess, HelpAndVersion)
{
    const Outcome help = run({"--help"});
    EXPECT_EQ(help.status, 0);
    for (const char* option : {"--pickers", "--color", "--page", "--screenshot", "--dark", "--about", "--version"})
        EXPECT_THAT(help.out, HasSubstr(option));
    const Outcome version = run({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "tintaro-panel " TINTARO_VERSION "\n");
}

TEST_F(PanelProcess, AMissingPickersFolderIsReportedAndTheNextOneFound)
{
    const QString shot = home.filePath("page.png");
    const Outcome done = run({"--pickers", home.filePath("empty"), "--page", "Tintaro", "--screenshot", shot});
    EXPECT_EQ(done.status, 0) << done.err;
    EXPECT_THAT(done.err, HasSubstr("is not a folder"));
    EXPECT_FALSE(QImage(shot).isNull());
}

TEST_F(PanelProcess, AnEmptyPickersFolderLeavesTheStandardPage)
{
    QDir(home.path()).mkdir("empty");
    const Outcome done = run({"--pickers", home.filePath("empty"), "--page", "standard", "--screenshot", home.filePath("s.png")});
    EXPECT_EQ(done.status, 0) << done.err;
    const Outcome tintaro = run({"--pickers", home.filePath("empty"), "--page", "Tintaro", "--screenshot", home.filePath("t.png")});
    EXPECT_EQ(tintaro.status, 2);
    EXPECT_THAT(tintaro.err, HasSubstr("(pages: standard)"));
}

/// The libraries the dynamic loader initialised, as its LD_DEBUG=libs report names them.
std::vector<std::string> librariesInitialised(const std::string& report)
{
    std::vector<std::string> libraries;
    std::istringstream lines(report);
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
    const Outcome done = run({"--pickers", pickers, "--page", "Tintaro", "--screenshot", home.filePath("page.png")},
        {{"LD_DEBUG", "libs"}, {"QT_PLUGIN_PATH", TINTARO_STRAY_PLUGIN_PATH}});
    ASSERT_EQ(done.status, 0) << done.err;
    const std::vector<std::string> libraries = librariesInitialised(done.err);
    ASSERT_THAT(libraries, Contains(HasSubstr("Tintaro.so"))) << "no loader report: is LD_DEBUG honoured here?";
    EXPECT_THAT(libraries, Not(Contains(HasSubstr(TINTARO_STRAY_DESIGNER_PLUGIN))));
    EXPECT_THAT(libraries, Not(Contains(HasSubstr("/designer/"))));
    EXPECT_THAT(libraries, Not(Contains(HasSubstr("libQt6Qml"))));
    EXPECT_THAT(libraries, Not(Contains(HasSubstr("libQt6Network"))));
}

} // namespace
} // namespace tintaro::qttest
