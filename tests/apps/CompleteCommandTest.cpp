// tintaro complete: the completions the picker's name entry offers.

#include "RunTintaro.h"

#include <gtest/gtest.h>

namespace tintaro::testing {
namespace {

// Runs the complete subcommand as a separate process and compares its whole output, error text and
// exit code. Most tests first write a small colour table into a temporary directory and pass it
// with --table; one leaves the option out to reach the default table. Matching nothing is a
// success with empty output, whereas a table without colours is an error.
TEST(CompleteCommand, OffersNamesBeginningWithThePrefixCaseIgnoredSortedByCode)
{
    TemporaryDirectory directory;
    const auto table = directory.write("names.plist",
        colourTablePlist({{"Blue", "#0000ff"}, {"black", "#000000"}, {"BlueViolet", "#8a2be2"}, {"Brown", "#a52a2a"},
            {"AliceBlue", "#f0f8ff"}, {"Dark Blue", "#00008b"}}));
    // Sorting goes by character code, so capitals come first: "black" follows "Brown" because 'b'
    // (0x62) is above 'B' (0x42). An empty prefix offers nothing, although each name would match
    // it.
    const std::pair<std::string, std::string> cases[] = {
        {"bl", "Blue\nBlueViolet\nblack\n"},
        {"BL", "Blue\nBlueViolet\nblack\n"},
        {"blue", "Blue\nBlueViolet\n"},
        {"BlueViolet", "BlueViolet\n"},
        {"b", "Blue\nBlueViolet\nBrown\nblack\n"},
        {"dark b", "Dark Blue\n"},
        // Only at the start: AliceBlue is not a completion of "blue".
        {"lue", ""},
        {"x", ""},
        {"", ""},
    };
    for (const auto& [prefix, completions] : cases) {
        SCOPED_TRACE("prefix \"" + prefix + "\"");
        const Finished finished = runTintaro({"complete", "--table", table.string(), prefix});
        EXPECT_EQ(finished.out, completions);
        EXPECT_EQ(finished.err, "");
        EXPECT_EQ(finished.exitCode, 0);
    }
}

TEST(CompleteCommand, WritesEachNameOnOneLineEscaped)
{
    TemporaryDirectory directory;
    // The character reference &#10; puts a real line break in the name, which would otherwise
    // split one completion over two lines.
    const auto table = directory.write("odd.plist",
        colourTablePlist({{"Line&#10;Break", "#000000"}, {"Lime", "#00ff00"}, {"L\x1b[2J", "#ffffff"}}));
    const Finished finished = runTintaro({"complete", "--table", table.string(), "l"});
    EXPECT_EQ(finished.out, "L\\x1b[2J\nLime\nLine\\nBreak\n");
    EXPECT_EQ(finished.exitCode, 0);
}

TEST(CompleteCommand, CompletesFromThePickersOwnTable)
{
    const Finished finished = runTintaro({"complete", "Blu"});
    EXPECT_EQ(finished.out, "Blue\nBlueViolet\n");
    EXPECT_EQ(finished.exitCode, 0);
}

TEST(CompleteCommand, RefusesAnEmptyTable)
{
    TemporaryDirectory directory;
    const auto table = directory.write("empty.plist", colourTablePlist({}));
    // Exit code 1 sets this apart from a prefix without matches, which exits with 0.
    const Finished finished = runTintaro({"complete", "--table", table.string(), "b"});
    EXPECT_EQ(finished.out, "");
    EXPECT_EQ(finished.err, "tintaro: colour table \"" + table.string() + "\" holds no colours\n");
    EXPECT_EQ(finished.exitCode, 1);
}

} // namespace
} // namespace tintaro::testing
