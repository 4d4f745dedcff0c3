// tintaro names, and --names LIST on the commands that take a table.

#include "tests/apps/RunTintaro.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace tintaro::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

// Runs the built tool as a separate process and compares its output, messages and exit status,
// first for `names` itself and then for the `--names` option of `name`, `complete` and `scan`.
// Output of several lines is split here, so that rows can be checked by index. The expected names
// and counts come from the lists that the tool finds when it runs, so a change to those lists
// changes the results here.
std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

TEST(NamesCommand, ListsTheShippedTableFirstThenEveryListOfTheIndexInColumns)
{
    const Finished finished = runTintaro({"names"});
    ASSERT_EQ(finished.exitCode, 0) << finished.err;
    EXPECT_EQ(finished.err, "");
    const std::vector<std::string> lines = linesOf(finished.out);
    // The heading, the css table and the twelve lists of the index make 14 lines.
    ASSERT_EQ(lines.size(), 14u) << finished.out;
    EXPECT_THAT(lines[0], StartsWith("KEY "));
    EXPECT_THAT(lines[1], StartsWith("css "));
    // The space before the count keeps a longer number ending in the same digits from matching,
    // and the two after it are the gap between columns.
    EXPECT_THAT(lines[1], HasSubstr(" 140  CSS colour names"));
    EXPECT_THAT(lines[2], StartsWith("xkcd "));
    EXPECT_THAT(lines[2], HasSubstr(" 949  xkcd colour survey"));
    EXPECT_THAT(lines[2], HasSubstr("https://xkcd.com/color/rgb/"));
    EXPECT_THAT(lines[2], ::testing::EndsWith("CC0-1.0"));
    EXPECT_THAT(lines[4], HasSubstr(" 2468  French colour names"));
    EXPECT_THAT(lines[4], ::testing::EndsWith("MIT"));
    // Every column begins where the header's does.
    for (const char* heading : {"NAMES", "TITLE", "ORIGIN", "LICENCE"}) {
        // Counts are aligned to the right, so for NAMES the offset is moved past the heading's
        // five letters and `column - 1` is the last digit. With NAMES at offset 9, `column` is 14
        // and a count such as 146 fills offsets 11 to 13. For the other headings `column` is where
        // the text starts. Offsets are in bytes, which match columns only while the cells before
        // them take one byte a column.
        const std::size_t column = lines[0].find(heading) + (std::string_view(heading) == "NAMES" ? 5 : 0);
        for (std::size_t row = 1; row < lines.size(); ++row) {
            SCOPED_TRACE(lines[row]);
            if (std::string_view(heading) == "NAMES")
                EXPECT_NE(lines[row][column - 1], ' ') << "counts end under the end of NAMES";
            else
                EXPECT_EQ(lines[row].substr(column - 2, 2), "  ") << heading;
        }
    }
}

TEST(NamesCommand, GivesOneJsonObjectAListWithItsNoticeAndFile)
{
    const Finished finished = runTintaro({"names", "--json"});
    ASSERT_EQ(finished.exitCode, 0) << finished.err;
    const std::vector<std::string> lines = linesOf(finished.out);
    // JSON output has no heading, so there is one line fewer than in the table: css and the twelve
    // lists.
    ASSERT_EQ(lines.size(), 13u);
    EXPECT_THAT(lines[0], StartsWith(R"({"key":"css","names":140,)"));
    // Without the heading, index 4 is the German list here, while in the table above it is the
    // French one.
    EXPECT_THAT(lines[4], StartsWith(R"({"key":"german","names":483,"title":"German colour names",)"));
    EXPECT_THAT(lines[4], HasSubstr(R"("licence":"MIT","notice":"Copyright (c) 2023 David Aerne)"));
    // The closing brace in the pattern makes the file the last member. Only the end of the path is
    // compared, so the folder it lies in may vary.
    EXPECT_THAT(lines[4], HasSubstr(R"(german.plist"})"));
    // `names` takes no operands, and an extra one is a usage error with status 2.
    EXPECT_EQ(runTintaro({"names", "extra"}).exitCode, 2);
}

TEST(NamesOption, NamesFromTheListChosen)
{
    // `line` is the whole answer: the input as typed, the name found, that name's own colour and a
    // score, parted by tabs. `#ff8000` gives `pumpkin orange` with 97 from xkcd but `DarkOrange`
    // with 99 from css, so the row shows which list was searched.
    struct Case {
        const char* list;
        const char* colour;
        const char* line;
    };
    // Entries of the lists themselves, and a colour near one.
    const Case cases[] = {
        {"xkcd", "#acc2d9", "#acc2d9\tcloudy blue\t#acc2d9\t100"},
        {"xkcd", "#ff8000", "#ff8000\tpumpkin orange\t#fb7d07\t97"},
        {"iscc-nbs", "#3f1728", "#3f1728\tVery Dark Red\t#3f1728\t100"},
        {"french", "#ecd2a6", "#ecd2a6\tAgréable à Regarder\t#ecd2a6\t100"},
        {"mlmc-korean", "#73a743", "#73a743\t풀색\t#73a743\t100"},
        {"mlmc-chinese", "#251d22", "#251d22\t黑色\t#251d22\t100"},
        {"mlmc-persian", "#75f548", "#75f548\tسبز فسفری\t#75f548\t100"},
        {"css", "#ff8000", "#ff8000\tDarkOrange\t#ff8c00\t99"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.list);
        const Finished finished = runTintaro({"name", "--names", row.list, row.colour});
        EXPECT_EQ(finished.exitCode, 0) << finished.err;
        EXPECT_EQ(finished.out, std::string(row.line) + "\n");
    }
    // A name of the list is a colour of it, and completes from it.
    EXPECT_EQ(runTintaro({"name", "--names=mlmc-korean", "풀색"}).out, "풀색\t풀색\t#73a743\t100\n");
    // A name equal to the typed text is offered along with the longer one that begins with it.
    EXPECT_EQ(runTintaro({"complete", "--names", "xkcd", "pumpkin"}).out, "pumpkin\npumpkin orange\n");
}

TEST(NamesOption, TheShippedListIsThePickersTableWhateverTintaroTableSays)
{
    TemporaryDirectory directory;
    // This table holds exactly the colour asked for, under the name `Mine`. Were the variable to
    // win over the option, `Mine` would be the nearest name instead of `DarkOrange`.
    const auto table = directory.write("mine.plist", colourTablePlist({{"Mine", "#ff8000"}}));
    const Finished chosen = runTintaroWith({"name", "--names", "css", "#ff8000"}, {{"TINTARO_TABLE", table.string()}});
    EXPECT_EQ(chosen.out, "#ff8000\tDarkOrange\t#ff8c00\t99\n");
    // The variable is `-` and standard input is empty here, yet the run must succeed, because the
    // chosen list takes the place of whatever the variable names.
    const Finished listed = runTintaroWith({"name", "--names", "xkcd", "#ff8000"}, {{"TINTARO_TABLE", "-"}});
    EXPECT_EQ(listed.exitCode, 0) << listed.err;
    EXPECT_EQ(listed.out, "#ff8000\tpumpkin orange\t#fb7d07\t97\n");
}

TEST(NamesOption, ScanNamesFromTheListToo)
{
    const Finished finished = runTintaro({"scan", "--names", "xkcd", "-"}, "a { color: #acc2d9; }\n");
    EXPECT_EQ(finished.exitCode, 0) << finished.err;
    EXPECT_EQ(finished.out, "-:1:12\t#acc2d9\tcloudy blue\t#acc2d9\t100\n");
}

TEST(NamesOption, RefusesAnUnknownListOrATableBesideIt)
{
    struct Case {
        std::vector<std::string> arguments;
        const char* message;
    };
    // Keys are matched with their case, so `Xkcd` is refused and only suggested as `xkcd`. A key
    // with nothing close to it gets no suggestion, and a path is treated as one more unknown key.
    // The conflict with `--table` is found in either order and in the short, attached form
    // `-tx.plist`.
    const Case cases[] = {
        {{"name", "--names", "xkcdd", "red"}, "no name list \"xkcdd\" (did you mean `xkcd`?); the lists: css xkcd iscc-nbs"},
        {{"name", "--names", "nothing-near", "red"}, "no name list \"nothing-near\"; the lists: css xkcd"},
        {{"complete", "--names", "Xkcd", "a"}, "no name list \"Xkcd\" (did you mean `xkcd`?)"},
        {{"name", "--names", "../colors", "red"}, "no name list \"../colors\""},
        {{"name", "--names", "xkcd", "-t", "x.plist", "red"}, "--table and --names both choose the table: give one of them"},
        {{"scan", "-tx.plist", "--names=xkcd", "-"}, "--table and --names both choose the table"},
        {{"name", "--names"}, "option --names needs a value"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.message);
        const Finished finished = runTintaro(row.arguments);
        EXPECT_EQ(finished.exitCode, 2);
        // Nothing may reach standard output on a usage error, so a script that reads it never
        // takes a message for a result.
        EXPECT_EQ(finished.out, "");
        EXPECT_THAT(finished.err, HasSubstr(row.message));
    }
}

TEST(NamesOption, AKeyFromOutsideIsEscapedInTheMessage)
{
    const Finished finished = runTintaro({"name", "--names", "x\x1b[31m", "red"});
    EXPECT_EQ(finished.exitCode, 2);
    // The raw literal holds a backslash, `x`, `1` and `b` as four characters, whereas the argument
    // above holds a single escape byte.
    EXPECT_THAT(finished.err, HasSubstr(R"(no name list "x\x1b[31m")"));
    EXPECT_EQ(finished.err.find('\x1b'), std::string::npos);
}

} // namespace
} // namespace tintaro::testing
