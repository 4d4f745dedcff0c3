// The panel's command line, where it looks for pickers, and what it remembers.

#include "QtTestEnvironment.h"

#include "apps/panel/PanelOptions.h"
#include "apps/panel/PanelSettings.h"
#include "apps/panel/PickersDirectory.h"
#include "naming/text/ColourText.h"
#include "platform/PickerFolders.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include <cstdlib>
#include <filesystem>

#include <sys/stat.h>

namespace tintaro::qttest {
namespace {

namespace fs = std::filesystem;
using panel::EndWith;
using panel::PanelOptions;

// Runs the parser on the arguments alone, with a program name put in front: the parser skips the
// first entry, as an empty list passes here while a lone "stray" is a usage error. Both output
// streams are captured for the length of the call and what they held is dropped, so help and usage
// texts stay out of the test log. The result waits in a local until both captures have ended.
std::variant<PanelOptions, EndWith> parse(QStringList arguments)
{
    arguments.prepend(QStringLiteral("tintaro-panel"));
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    auto parsed = panel::parsePanelOptions(arguments);
    ::testing::internal::GetCapturedStdout();
    ::testing::internal::GetCapturedStderr();
    return parsed;
}

TEST(PanelOptions, ReadsEveryOption)
{
    const auto parsed = parse({"--pickers", "/tmp/p", "--color", "#FF8000", "--page", "standard", "--screenshot", "x.png"});
    ASSERT_TRUE(std::holds_alternative<PanelOptions>(parsed));
    const PanelOptions& options = std::get<PanelOptions>(parsed);
    EXPECT_EQ(options.pickersDirectory, fs::path("/tmp/p"));
    // Checked before the dereference below, which on an empty optional would be undefined. Green
    // is 0x80, which is 128, so 128 / 255.0f; the same quotient taken in double differs in its low
    // bits.
    ASSERT_TRUE(options.colour);
    // Fraction reading: each pair over 255 in single precision, widened.
    EXPECT_EQ(*options.colour, platform::Colour::withCalibratedRed(1.0f, 128 / 255.0f, 0.0f, 1.0));
    EXPECT_EQ(options.page, QStringLiteral("standard"));
    EXPECT_EQ(options.screenshotFile, QStringLiteral("x.png"));

    // Every other form tintaro name reads; a text none reads is left for the
    // table's names, read once the bundle is found.
    const struct {
        const char* text;
        // Empty where the parser is expected to set no colour and pass the text on in colourText.
        std::optional<tintaro::naming::Components> colour;
    } colours[] = {
        {"#abc", tintaro::naming::Components{0xaa, 0xbb, 0xcc}},
        {"rgb(1,2,3)", tintaro::naming::Components{1, 2, 3}},
        {"teal", tintaro::naming::Components{0, 128, 128}},
        {"ff8000", tintaro::naming::Components{255, 128, 0}},
        {"#11223344", tintaro::naming::Components{0x11, 0x22, 0x33}},
        {"Mountbatten Pink", std::nullopt},
    };
    for (const auto& row : colours) {
        SCOPED_TRACE(row.text);
        const auto read = parse({"--color", row.text});
        // std::get throws on the wrong alternative, so the kind is asserted first. A failed
        // assertion leaves the whole test, and the rows after it do not run.
        ASSERT_TRUE(std::holds_alternative<PanelOptions>(read));
        const PanelOptions& given = std::get<PanelOptions>(read);
        if (row.colour) {
            ASSERT_TRUE(given.colour);
            // Compared as whole components from 0 to 255, so a row need not say in what precision
            // its form is read. "#abc" doubles each digit to aa, bb, cc, and the last pair of
            // "#11223344" has no part in the comparison.
            const platform::Colour rgb = *given.colour->usingCalibratedRGB();
            EXPECT_EQ(tintaro::naming::componentFromFraction(rgb.redComponent()), row.colour->red);
            EXPECT_EQ(tintaro::naming::componentFromFraction(rgb.greenComponent()), row.colour->green);
            EXPECT_EQ(tintaro::naming::componentFromFraction(rgb.blueComponent()), row.colour->blue);
        } else {
            EXPECT_FALSE(given.colour);
            EXPECT_EQ(given.colourText, QString::fromLatin1(row.text));
        }
    }

    const auto none = parse({});
    // An empty command line is valid: it yields options with nothing set, not an early end.
    ASSERT_TRUE(std::holds_alternative<PanelOptions>(none));
    EXPECT_FALSE(std::get<PanelOptions>(none).colour);
    EXPECT_FALSE(std::get<PanelOptions>(none).pickersDirectory);
}

TEST(PanelOptions, EndsAtOnceForHelpVersionAndUsageErrors)
{
    const struct {
        QStringList arguments;
        // 0 where the user asked for the text that ends the program, 2 for a usage error. An
        // option without its value, an empty file name and a stray positional argument all count
        // as usage errors, and so does --describe, alone or after --history.
        int status;
    } rows[] = {
        {{"--help"}, 0},
        {{"-h"}, 0},
        {{"--version"}, 0},
        {{"--color"}, 2},
        {{"--bogus"}, 2},
        {{"stray"}, 2},
        {{"--screenshot", ""}, 2},
        {{"--describe"}, 2},
        {{"--history", "--describe"}, 2},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.arguments.join(' ').toStdString());
        const auto parsed = parse(row.arguments);
        ASSERT_TRUE(std::holds_alternative<EndWith>(parsed));
        EXPECT_EQ(std::get<EndWith>(parsed).status, row.status);
    }
}

/// Sets an environment variable for a scope (or unsets it for null).
class ScopedVariable {
public:
    // The old value is copied into a string before the variable changes, because the pointer
    // getenv returns may not survive setenv. The name is kept as a bare pointer and must outlive
    // this object; a literal does.
    ScopedVariable(const char* name, const char* value) : name_(name)
    {
        if (const char* old = std::getenv(name))
            old_ = old;
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    // A variable that was not set before is removed again, not left as an empty string.
    ~ScopedVariable() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

private:
    const char* name_;
    // Empty when the variable was not set at all, which is distinct from set to an empty text.
    std::optional<std::string> old_;
};

TEST(PickersDirectory, TriesTheGivenFolderThenThoseOfTheRunningProgram)
{
    // Fixed for the test, so that the folders do not depend on the environment of whoever runs it.
    const ScopedVariable data("XDG_DATA_HOME", "/data/home");
    std::vector<fs::path> expected{"/given"};
    for (const fs::path& folder : tintaro::platform::pickerFolders(tintaro::platform::runningExecutable()))
        expected.push_back(folder);
    EXPECT_EQ(panel::pickersDirectoryCandidates(fs::path("/given")), expected);
    // This test program lives in the build tree's tests/, beside its bin/.
    EXPECT_EQ(expected.at(2), fs::path(TINTARO_BUNDLE_DIR).parent_path());
}

TEST(PickersDirectory, TheTintaroTableIsThatOfTheFirstFolderHoldingTheBundle)
{
    QTemporaryDir data;
    const fs::path users = fs::path(data.path().toStdString()) / "tintaro" / "pickers";
    const fs::path built = fs::path(TINTARO_BUNDLE_DIR).parent_path();
    // setenv copies the text, so the temporary byte array need only last through the constructor.
    // Declared after the temporary directory, the variable is restored before that directory is
    // deleted.
    const ScopedVariable variable("XDG_DATA_HOME", data.path().toLocal8Bit().constData());
    EXPECT_EQ(panel::findTintaroPickersFolder(std::nullopt), built);
    // A folder that exists but holds no bundle, or a bundle's folder without
    // its Info.plist, hides nothing.
    fs::create_directories(users / "Tintaro.colorPicker" / "Contents");
    EXPECT_EQ(panel::findTintaroPickersFolder(std::nullopt), built);
    // A given folder that does not exist falls through to the next candidates.
    EXPECT_EQ(panel::findTintaroPickersFolder(fs::path(data.path().toStdString()) / "missing"), built);
    fs::copy_file(fs::path(TINTARO_BUNDLE_DIR) / "Contents" / "Info.plist",
        users / "Tintaro.colorPicker" / "Contents" / "Info.plist");
    // With its Info.plist in place the user's folder wins, as it comes before the build tree's.
    EXPECT_EQ(panel::findTintaroPickersFolder(std::nullopt), users);
    // The given folder is tried first, even when the user's folder now holds the bundle too.
    EXPECT_EQ(panel::findTintaroPickersFolder(built), built);
}

TEST(PanelSettings, RemembersTheColourThePanelHeldAndThePage)
{
    // The tests below share this one settings file, so each clears or replaces what an earlier one
    // left.
    QSettings(QStringLiteral("Tintaro"), QStringLiteral("tintaro-panel")).clear();
    EXPECT_FALSE(panel::PanelSettings::load().colour);
    EXPECT_FALSE(panel::PanelSettings::load().page);

    // Components outside 0-1 (a blue field of 300) and ones no colour text holds.
    const platform::Colour held[] = {
        platform::Colour::withCalibratedRed(1.0, 128 / 255.0, 300 / 255.0, 1.0),
        platform::Colour::withCalibratedRed(-0.25, 0.1, 1e-300, 0.5),
        platform::Colour::withCalibratedRed(0.0, 0.0, 0.0, 1.0),
    };
    // 300 / 255.0 is about 1.18, which clamping would lose, and 1e-300 is too small for single
    // precision, which would make it 0. Black comes last, to show that zeros are not taken for a
    // missing colour.
    for (const platform::Colour& colour : held) {
        SCOPED_TRACE(colour.blueComponent());
        panel::PanelSettings{.colour = colour, .page = QStringLiteral("Tintaro")}.save();
        const panel::PanelSettings loaded = panel::PanelSettings::load();
        ASSERT_TRUE(loaded.colour);
        EXPECT_EQ(*loaded.colour, colour) << "bit for bit what the panel held";
        EXPECT_EQ(loaded.page, QStringLiteral("Tintaro"));
    }
    // Beside the components, the colour text clamped to 0-255, for readers
    // of that key alone.
    const struct {
        platform::Colour colour;
        // 300 / 255.0 clamps to ff and -0.25 to 00. 0.1 * 255 is 25.5, and the expected 19 is 25,
        // so the half is dropped. The alpha of 0.5 does not appear in the text.
        const char* text;
    } texts[] = {
        {platform::Colour::withCalibratedRed(1.0, 128 / 255.0, 300 / 255.0, 1.0), "#ff80ff"},
        {platform::Colour::withCalibratedRed(-0.25, 0.1, 1e-300, 0.5), "#001900"},
    };
    for (const auto& row : texts) {
        SCOPED_TRACE(row.text);
        panel::PanelSettings{.colour = row.colour}.save();
        const QSettings stored(QStringLiteral("Tintaro"), QStringLiteral("tintaro-panel"));
        EXPECT_EQ(stored.value("color").toString(), QString::fromLatin1(row.text));
        EXPECT_TRUE(stored.contains("colorComponents"));
    }
    EXPECT_TRUE(QSettings(QStringLiteral("Tintaro"), QStringLiteral("tintaro-panel"))
                    .fileName()
                    .startsWith(qEnvironmentVariable("XDG_CONFIG_HOME")))
        << "tests keep out of the user's settings";
}

// A pipe would block the panel's start, and the settings would never be read.
TEST(PanelSettings, ASettingsFileThatIsNotARegularFileIsLeftAlone)
{
    const QString file = QSettings(QStringLiteral("Tintaro"), QStringLiteral("tintaro-panel")).fileName();
    // mkfifo fails if the path exists, so a settings file from an earlier test has to go first.
    QFile::remove(file);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(file).path()));
    ASSERT_EQ(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
    ::testing::internal::CaptureStderr();
    // Opening a pipe to read waits for a writer, and there is none here. If the check for a
    // regular file were lost, this test would hang rather than fail.
    const panel::PanelSettings loaded = panel::PanelSettings::load();
    panel::PanelSettings{.colour = platform::Colour::withCalibratedRed(1.0, 0.0, 0.0, 1.0), .page = QStringLiteral("Tintaro")}
        .save();
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(loaded.colour);
    EXPECT_FALSE(loaded.page);
    EXPECT_NE(said.find("is not a regular file: not read"), std::string::npos) << said;
    EXPECT_NE(said.find("is not a regular file: nothing is remembered"), std::string::npos) << said;
    // This would be true if saving had put an ordinary file in the pipe's place.
    EXPECT_FALSE(QFileInfo(file).isFile()) << "the pipe is still there, unwritten";
    // Later tests open the same path and need an ordinary file there.
    QFile::remove(file);
}

TEST(PanelSettings, ReadsTheColourTextThatEarlierVersionsKept)
{
    QSettings stored(QStringLiteral("Tintaro"), QStringLiteral("tintaro-panel"));
    // Also drops any stored colorComponents, so that the text is the sole source of the colour.
    stored.clear();
    stored.setValue("color", "#ff8000");
    // The object stays alive past the load, so the value is written out here and not left to its
    // destructor.
    stored.sync();
    const panel::PanelSettings loaded = panel::PanelSettings::load();
    ASSERT_TRUE(loaded.colour);
    // A colour read from text has single precision fractions, unlike one restored from its
    // components.
    EXPECT_EQ(*loaded.colour, platform::Colour::withCalibratedRed(1.0f, 128 / 255.0f, 0.0f, 1.0));
}

TEST(PanelSettings, KeepsTheWindowsGeometryAndReadsNoneThatIsNoGeometry)
{
    QSettings(QStringLiteral("Tintaro"), QStringLiteral("tintaro-panel")).clear();
    EXPECT_FALSE(panel::PanelSettings::load().geometry);
    // The space after \xcb ends the escape; a hexadecimal digit there would be taken into it.
    const QByteArray geometry = QByteArrayLiteral("\x01\xd9\xd0\xcb some saved geometry");
    panel::PanelSettings{.geometry = geometry}.save();
    EXPECT_EQ(panel::PanelSettings::load().geometry, geometry);

    QSettings stored(QStringLiteral("Tintaro"), QStringLiteral("tintaro-panel"));
    // Two values of another type, one byte array a single byte over the limit, and an empty one:
    // each must load as no geometry.
    for (const QVariant& stranger : {QVariant(QStringLiteral("a text")), QVariant(17),
             QVariant(QByteArray(panel::PanelSettings::maximumGeometryBytes + 1, 'x')), QVariant(QByteArray())}) {
        SCOPED_TRACE(stranger.typeName());
        stored.setValue("geometry", stranger);
        stored.sync();
        EXPECT_FALSE(panel::PanelSettings::load().geometry);
    }
}

TEST(PanelSettings, KeepsTheColourContrastedAgainstAsAColourTextOnly)
{
    QSettings(QStringLiteral("Tintaro"), QStringLiteral("tintaro-panel")).clear();
    EXPECT_FALSE(panel::PanelSettings::load().contrastAgainst);
    panel::PanelSettings{.contrastAgainst = QColor("#123abc")}.save();
    EXPECT_EQ(panel::PanelSettings::load().contrastAgainst, QColor("#123abc"));

    QSettings stored(QStringLiteral("Tintaro"), QStringLiteral("tintaro-panel"));
    // Each row departs from # and six hexadecimal digits: a colour name, a digit too few, a digit
    // too many, a letter past f, nothing, text after it, and another character for the #. QColor
    // itself knows "red", so its own parsing would be too lenient a test.
    for (const char* stranger : {"red", "#12345", "#1234567", "#12345g", "", "#123abc trailing", "x123abc"}) {
        SCOPED_TRACE(stranger);
        stored.setValue("contrastAgainst", QString::fromLatin1(stranger));
        stored.sync();
        EXPECT_FALSE(panel::PanelSettings::load().contrastAgainst);
    }
}

} // namespace
} // namespace tintaro::qttest
