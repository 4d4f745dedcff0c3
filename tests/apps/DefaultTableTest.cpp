// Which colour table tintaro uses when none is given: TINTARO_TABLE, then
// the user's own bundle, as the panel finds it, then the shipped one.

#include "RunTintaro.h"

#include "base/TextEscape.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <sys/stat.h>

namespace tintaro::testing {
namespace {

using ::testing::HasSubstr;

/// A copy of the built bundle whose table holds one entry, under DATA/tintaro/pickers.
std::filesystem::path makeUserBundle(const std::filesystem::path& data, const std::string& name)
{
    const std::filesystem::path bundle = data / "tintaro" / "pickers" / "Tintaro.colorPicker";
    // Only the parents are made here; the recursive copy makes the bundle directory itself, which
    // needs its parent to exist.
    std::filesystem::create_directories(bundle.parent_path());
    std::filesystem::copy(TINTARO_BUNDLE_DIR, bundle, std::filesystem::copy_options::recursive);
    const std::filesystem::path table = bundle / "Contents" / "Resources" / "colors.plist";
    // copy_file without an overwrite option fails when its target exists, so the shipped table has
    // to go first.
    std::filesystem::remove(table);
    TemporaryDirectory scratch;
    // The table is copied, so the bundle does not depend on the scratch directory once this
    // function returns.
    std::filesystem::copy_file(scratch.write("colors.plist", colourTablePlist({{name, "#ff0000"}})), table);
    return bundle;
}

TEST(DefaultTable, FollowsTheEnvironmentThenTheUsersBundleThenTheShippedOne)
{
    TemporaryDirectory home;
    // Both bundles hold the same colour under different names, so the name printed tells which
    // table was used.
    makeUserBundle(home.path() / "data", "User Red");
    makeUserBundle(home.path() / "home" / ".local" / "share", "Home Red");
    // The colour is one step off the #ff0000 asked for, so the hexadecimal value printed must come
    // from the table and not from the input.
    const std::string chosen = home.write("chosen.plist", colourTablePlist({{"Chosen Red", "#fe0000"}})).string();
    const std::string given = home.write("given.plist", colourTablePlist({{"Given Red", "#fd0000"}})).string();
    const std::string data = (home.path() / "data").string();
    const std::string homeDirectory = (home.path() / "home").string();
    // Nothing is ever created at this path, so the row that uses it finds no user bundle and
    // reaches the shipped table.
    const std::string empty = (home.path() / "empty").string();

    struct DefaultCase {
        std::string what;
        // An empty string and std::nullopt are separate cases: the rows expect an empty
        // TINTARO_TABLE to be passed over just like a missing one.
        EnvironmentChanges environment;
        std::vector<std::string> options;
        std::string nameAndHex;
    };
    // Each row takes away or overrides a source ahead of the one it expects. --table goes before
    // TINTARO_TABLE, which goes before the bundle under XDG_DATA_HOME; without a usable
    // XDG_DATA_HOME, a relative one included, the bundle is looked for in .local/share under HOME.
    const DefaultCase cases[] = {
        {"TINTARO_TABLE", {{"TINTARO_TABLE", chosen}, {"XDG_DATA_HOME", data}}, {}, "Chosen Red\t#fe0000"},
        {"--table wins", {{"TINTARO_TABLE", chosen}}, {"--table", given}, "Given Red\t#fd0000"},
        {"XDG_DATA_HOME", {{"TINTARO_TABLE", std::nullopt}, {"XDG_DATA_HOME", data}}, {}, "User Red\t#ff0000"},
        {"empty TINTARO_TABLE", {{"TINTARO_TABLE", ""}, {"XDG_DATA_HOME", data}}, {}, "User Red\t#ff0000"},
        {"HOME", {{"TINTARO_TABLE", std::nullopt}, {"XDG_DATA_HOME", std::nullopt}, {"HOME", homeDirectory}}, {},
            "Home Red\t#ff0000"},
        {"relative XDG_DATA_HOME", {{"TINTARO_TABLE", std::nullopt}, {"XDG_DATA_HOME", "data"}, {"HOME", homeDirectory}},
            {}, "Home Red\t#ff0000"},
        {"shipped", {{"TINTARO_TABLE", std::nullopt}, {"XDG_DATA_HOME", empty}}, {}, "Red\t#ff0000"},
    };
    for (const DefaultCase& row : cases) {
        SCOPED_TRACE(row.what);
        std::vector<std::string> arguments{"name"};
        arguments.insert(arguments.end(), row.options.begin(), row.options.end());
        arguments.push_back("#ff0000");
        const Finished finished = runTintaroWith(arguments, row.environment);
        // The line holds the input, the name, the entry's colour and a last field, parted by tabs.
        EXPECT_EQ(finished.out, "#ff0000\t" + row.nameAndHex + "\t100\n");
        EXPECT_EQ(finished.err, "");
        EXPECT_EQ(finished.exitCode, 0);
    }
}

TEST(DefaultTable, SaysWhenTheTableFromTheEnvironmentCannotBeUsed)
{
    TemporaryDirectory directory;
    const std::string missing = (directory.path() / "missing.plist").string();
    // A table named by the variable but missing is an error, with no falling back to the next
    // source: nothing is printed to standard output and the exit code is 1.
    const Finished finished = runTintaroWith({"name", "#ff0000"}, {{"TINTARO_TABLE", missing}});
    EXPECT_EQ(finished.out, "");
    EXPECT_THAT(finished.err, HasSubstr("cannot use colour table \"" + missing + "\" (from TINTARO_TABLE)"));
    EXPECT_EQ(finished.exitCode, 1);
}

// The user's bundle lies under a folder named with a terminal command, and
// its table is a pipe: it is never opened, and both the picker's message
// and the tool's show the path escaped.
TEST(DefaultTable, SaysThatATableThatIsNoRegularFileHoldsNoColoursWithItsPathEscaped)
{
    TemporaryDirectory home;
    const std::filesystem::path data = home.path() / "\x1b]0;PWNED\x07\xe2\x80\xae";
    const std::filesystem::path table = makeUserBundle(data, "User Red") / "Contents" / "Resources" / "colors.plist";
    // mkfifo fails if the path exists, so the regular table made with the bundle is removed first.
    std::filesystem::remove(table);
    // Opening a pipe for reading normally blocks until something opens it for writing. Nothing
    // does here, so a tool that opened the table would hang and not fail.
    ASSERT_EQ(::mkfifo(table.c_str(), 0600), 0);
    const Finished finished
        = runTintaroWith({"name", "#ff0000"}, {{"TINTARO_TABLE", std::nullopt}, {"XDG_DATA_HOME", data.string()}});
    EXPECT_EQ(finished.out, "");
    EXPECT_EQ(finished.exitCode, 1);
    // Doubled backslashes make this the visible escape text, not the bytes: the escape, the bell
    // and the three bytes of U+202E each appear as \x and two digits.
    const std::string shown = home.path().string() + "/\\x1b]0;PWNED\\x07\\xe2\\x80\\xae/tintaro/pickers/"
        "Tintaro.colorPicker/Contents/Resources/colors.plist";
    EXPECT_THAT(finished.err, HasSubstr("the colour table " + shown + " holds no colours (it is not a regular file)"));
    EXPECT_THAT(finished.err, HasSubstr("the picker's colour table holds no colours (check " + shown + ")"));
    std::string lines = finished.err;
    // Line ends between the messages are expected, so they are taken out before the rest is
    // checked for characters a terminal would act on.
    std::erase(lines, '\n');
    EXPECT_FALSE(base::holdsTerminalUnsafe(lines)) << finished.err;
}

} // namespace
} // namespace tintaro::testing
