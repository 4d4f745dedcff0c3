// tintaro name, run as a user runs it.

#include "RunTintaro.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tintaro::testing {
namespace {

using ::testing::HasSubstr;

/// A small table with the cases that matter: two names sharing a colour
/// (Zeta comes first), two entries equally near #000001 (Dark first), and
/// a colour text stored in upper case with text after it.
class NameCommand : public ::testing::Test {
protected:
    NameCommand()
    {
        table_ = directory_.write("small.plist",
            colourTablePlist({{"Zeta", "#ff0000"}, {"Alpha", "#ff0000"}, {"Dark", "#000002"}, {"black", "#000000"},
                {"Blue", "#0000ff"}, {"BlueViolet", "#8a2be2"}, {"Brown", "#a52a2a"}, {"Grey", "#80A0C0 grey"}}));
    }

    /// `tintaro name --table small.plist ARGUMENTS...`
    Finished name(std::vector<std::string> arguments, std::string_view input = {}) const
    {
        arguments.insert(arguments.begin(), {"name", "--table", table_.string()});
        return runTintaro(arguments, input);
    }

    TemporaryDirectory directory_;
    std::filesystem::path table_;
};

struct NameCase {
    std::string colour;
    std::string line;  // expected output
};

TEST_F(NameCommand, NamesEachArgumentWithTheNearestEntry)
{
    // 8 entries: grid spacing 127, closeness scale 3 * 127 * 127 = 48387.
    const NameCase cases[] = {
        {"#ff0000", "#ff0000\tZeta\t#ff0000\t100\n"},
        {"#FF0000", "#FF0000\tZeta\t#ff0000\t100\n"},
        {"xff0000", "xff0000\tZeta\t#ff0000\t100\n"},
        {"#ff0000 and more", "#ff0000 and more\tZeta\t#ff0000\t100\n"},
        {"255,0,0", "255,0,0\tZeta\t#ff0000\t100\n"},
        {" 254 , 0 , 0 ", " 254 , 0 , 0 \tZeta\t#ff0000\t100\n"},
        {"#80a0c0", "#80a0c0\tGrey\t#80A0C0 grey\t100\n"},
        {"#000001", "#000001\tDark\t#000002\t100\n"},
        // Nearest Grey at 127² + 95² + 63² = 29123: 100 - 2912300 / 48387.
        {"#ffffff", "#ffffff\tGrey\t#80A0C0 grey\t40\n"},
    };
    for (const NameCase& row : cases) {
        SCOPED_TRACE(row.colour);
        const Finished finished = name({row.colour});
        EXPECT_EQ(finished.out, row.line);
        EXPECT_EQ(finished.err, "");
        EXPECT_EQ(finished.exitCode, 0);
    }
}

TEST_F(NameCommand, ReadsStandardInputLineByLineSkippingBlankLines)
{
    const Finished finished = name({}, "#ff0000\n\n  \n0,0,2\r\n#8a2be2");
    EXPECT_EQ(finished.out,
        "#ff0000\tZeta\t#ff0000\t100\n"
        "0,0,2\tDark\t#000002\t100\n"
        "#8a2be2\tBlueViolet\t#8a2be2\t100\n");
    EXPECT_EQ(finished.err, "");
    EXPECT_EQ(finished.exitCode, 0);
}

TEST_F(NameCommand, ReportsBadLinesByNumberAndGoesOn)
{
    const Finished finished = name({}, "#ff0000\nnope\n\n255,0,0\n300,0,0\n#gg0000\n1,2\n");
    EXPECT_EQ(finished.out,
        "#ff0000\tZeta\t#ff0000\t100\n"
        "255,0,0\tZeta\t#ff0000\t100\n");
    EXPECT_EQ(finished.err,
        "tintaro: line 2: bad colour \"nope\" (shorter than 7 characters)\n"
        "tintaro: line 5: bad colour \"300,0,0\" (red 300 is outside 0-255)\n"
        "tintaro: line 6: bad colour \"#gg0000\" (red pair \"gg\" is not two hexadecimal digits)\n"
        "tintaro: line 7: bad colour \"1,2\" (expected R,G,B: three components, found 2)\n");
    EXPECT_EQ(finished.exitCode, 1);
}

TEST_F(NameCommand, NumbersBadArgumentsByTheirPosition)
{
    const Finished finished = name({"#ff0000", "0,256,0", "--", "-1,0,0", "#0000ff"});
    EXPECT_EQ(finished.out,
        "#ff0000\tZeta\t#ff0000\t100\n"
        "#0000ff\tBlue\t#0000ff\t100\n");
    EXPECT_EQ(finished.err,
        "tintaro: line 2: bad colour \"0,256,0\" (green 256 is outside 0-255)\n"
        "tintaro: line 3: bad colour \"-1,0,0\" (red \"-1\" is not a decimal number)\n");
    EXPECT_EQ(finished.exitCode, 1);
}

TEST_F(NameCommand, ShowsBadInputEscapedAndCutsOverLongLines)
{
    const std::string longLine = "#ff0000" + std::string(70000, 'x');
    const Finished finished = name({}, "\x01\"\\\n" + longLine + "\n#0000ff\n");
    EXPECT_EQ(finished.out, "#0000ff\tBlue\t#0000ff\t100\n");
    EXPECT_EQ(finished.err,
        "tintaro: line 1: bad colour \"\\u0001\\\"\\\\\" (shorter than 7 characters)\n"
        "tintaro: line 2: bad colour \"#ff0000" + std::string(33, 'x') + "...\" (line longer than 65536 bytes)\n");
    EXPECT_EQ(finished.exitCode, 1);
}

TEST_F(NameCommand, WritesOneJsonObjectPerColour)
{
    const Finished finished = name({"--json", "#fe0000", "\"80A0C0\\", "0,0,0"});
    EXPECT_EQ(finished.out,
        R"({"input":"#fe0000","r":254,"g":0,"b":0,"hex":"#fe0000","name":"Zeta","name_hex":"#ff0000",)"
        R"("distance":1,"closeness":100,"exact":false})"
        "\n"
        R"({"input":"\"80A0C0\\","r":128,"g":160,"b":192,"hex":"#80a0c0","name":"Grey",)"
        R"("name_hex":"#80A0C0 grey","distance":0,"closeness":100,"exact":true})"
        "\n"
        R"({"input":"0,0,0","r":0,"g":0,"b":0,"hex":"#000000","name":"black","name_hex":"#000000",)"
        R"("distance":0,"closeness":100,"exact":true})"
        "\n");
    EXPECT_EQ(finished.exitCode, 0);
}

TEST_F(NameCommand, TopListsTheNearestEntriesWithTiesInTableOrder)
{
    // Dark and black are both at distance 1 from #000001; Dark comes first
    // in the table. Brown follows at 165² + 42² + 41² = 30670.
    Finished finished = name({"--top", "3", "#000001"});
    EXPECT_EQ(finished.out,
        "#000001\t1\tDark\t#000002\t1\t100\n"
        "#000001\t2\tblack\t#000000\t1\t100\n"
        "#000001\t3\tBrown\t#a52a2a\t30670\t37\n");
    EXPECT_EQ(finished.exitCode, 0);

    finished = name({"--top=2", "#ff0000"});
    EXPECT_EQ(finished.out,
        "#ff0000\t1\tZeta\t#ff0000\t0\t100\n"
        "#ff0000\t2\tAlpha\t#ff0000\t0\t100\n");

    // More than the table holds: every entry once, the far ones with a
    // negative closeness (100 - 100 * 130050 / 48387 for Blue).
    finished = name({"--top", "50", "#ff0000"});
    EXPECT_EQ(finished.out,
        "#ff0000\t1\tZeta\t#ff0000\t0\t100\n"
        "#ff0000\t2\tAlpha\t#ff0000\t0\t100\n"
        "#ff0000\t3\tBrown\t#a52a2a\t11628\t76\n"
        "#ff0000\t4\tblack\t#000000\t65025\t-34\n"
        "#ff0000\t5\tDark\t#000002\t65029\t-34\n"
        "#ff0000\t6\tBlueViolet\t#8a2be2\t66614\t-37\n"
        "#ff0000\t7\tGrey\t#80A0C0 grey\t78593\t-62\n"
        "#ff0000\t8\tBlue\t#0000ff\t130050\t-168\n");
}

TEST_F(NameCommand, TopInJsonIsAnArrayPerColour)
{
    const Finished finished = name({"--json", "--top", "2", "#000001"});
    EXPECT_EQ(finished.out,
        R"({"input":"#000001","r":0,"g":0,"b":1,"hex":"#000001","top":[)"
        R"({"rank":1,"name":"Dark","name_hex":"#000002","distance":1,"closeness":100,"exact":false},)"
        R"({"rank":2,"name":"black","name_hex":"#000000","distance":1,"closeness":100,"exact":false}]})"
        "\n");
    EXPECT_EQ(finished.exitCode, 0);
}

TEST_F(NameCommand, AnswersEachLineWhileInputIsStillOpen)
{
    InteractiveTintaro tool({"name", "--table", table_.string()});
    tool.send("#ff0000\n");
    EXPECT_EQ(tool.readLine(), "#ff0000\tZeta\t#ff0000\t100\n");
    tool.send("#0000fe\n");
    EXPECT_EQ(tool.readLine(), "#0000fe\tBlue\t#0000ff\t100\n");
    EXPECT_EQ(tool.finish(), 0);
}

TEST_F(NameCommand, RefusesATableItCannotUse)
{
    const auto empty = directory_.write("empty.plist", colourTablePlist({}));
    const auto array = directory_.write("array.plist",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<array/>\n</plist>\n");
    const auto allBad = directory_.write("bad.plist", colourTablePlist({{"Nothing", "#zzzzzz"}}));
    const std::pair<std::filesystem::path, std::string> cases[] = {
        {empty, "holds no colours"},
        {allBad, "holds no colours"},
        {array, "cannot use colour table"},
        {directory_.path() / "missing.plist", "cannot use colour table"},
    };
    for (const auto& [file, message] : cases) {
        SCOPED_TRACE(file.string());
        const Finished finished = runTintaro({"name", "--table", file.string(), "#ff0000"});
        EXPECT_EQ(finished.out, "");
        EXPECT_THAT(finished.err, HasSubstr(message));
        EXPECT_EQ(finished.exitCode, 1);
    }
}

TEST_F(NameCommand, LeavesOutBadEntriesWithAWarning)
{
    const auto file = directory_.write("partly.plist", colourTablePlist({{"Broken", "#12"}, {"Red", "#ff0000"}}));
    const Finished finished = runTintaro({"name", "--table", file.string(), "#fe0000"});
    EXPECT_EQ(finished.out, "#fe0000\tRed\t#ff0000\t100\n");
    EXPECT_THAT(finished.err, HasSubstr("warning"));
    EXPECT_THAT(finished.err, HasSubstr("check-table"));
    EXPECT_EQ(finished.exitCode, 0);
}

TEST(NameCommandOutput, SaysSoWhenTheOutputCannotBeWritten)
{
    const Finished finished
        = runTintaro({"-c", "exec \"$0\" name '#ff0000' > /dev/full", TINTARO_CLI_PATH}, {}, "/bin/sh");
    EXPECT_EQ(finished.err, "tintaro: cannot write the output: No space left on device\n");
    EXPECT_EQ(finished.exitCode, 1);
}

TEST(NameCommandShippedTable, NamesFromThePickersOwnTable)
{
    const Finished finished = runTintaro({"name", "#ff0000", "#00FFFF", "#0a0a0a"});
    // Aqua and Cyan share #00ffff; Aqua comes first in the table. With 140
    // entries the closeness scale is 3 * 49 * 49 = 7203, and #0a0a0a lies
    // 300 from Black: 100 - 30000 / 7203.
    EXPECT_EQ(finished.out,
        "#ff0000\tRed\t#ff0000\t100\n"
        "#00FFFF\tAqua\t#00ffff\t100\n"
        "#0a0a0a\tBlack\t#000000\t96\n");
    EXPECT_EQ(finished.err, "");
    EXPECT_EQ(finished.exitCode, 0);
}

} // namespace
} // namespace tintaro::testing
