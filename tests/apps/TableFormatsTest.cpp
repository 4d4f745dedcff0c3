// Colour tables in JSON, CSV, TSV and palettes, from files, standard input
// and pipes, run as a user runs the tool.

#include "RunTintaro.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace tintaro::testing {
namespace {

using ::testing::HasSubstr;

// Runs the tool on small colour tables and compares what it prints, and its exit code, with fixed
// text. A table reaches the tool as a file, as standard input or through a pipe; name, complete
// and check-table then read it, so that one reading is seen from several sides. The exit codes
// form a scale: 0 for success even with notes, 1 for a table with errors or one that cannot be
// read, 2 for a wrong command line. The sample tables below are constant and shared by two tests,
// one of which also picks an entry by its position, so their order matters.
struct FormatFile {
    std::string name;  // deliberately unrelated to the content: it is the content that counts
    std::string content;
};

// Three names; Tangerine and Orange Peel are nearly the same orange, so the
// table's order decides ties and the first place of a name matters.
const FormatFile kFormats[] = {
    {"xml.json", colourTablePlist({{"Tangerine", "#f28500"}, {"Midnight", "#191970"}, {"Orange Peel", "#f28500"}})},
    {"object.csv", "{\"Tangerine\": \"#f28500\", \"Midnight\": \"#191970\", \"Orange Peel\": \"#f28500\"}"},
    {"array.txt", "[{\"name\": \"Tangerine\", \"hex\": \"#f28500\"}, {\"name\": \"Midnight\", \"hex\": \"#191970\"},"
                  " {\"name\": \"Orange Peel\", \"hex\": \"#f28500\"}]"},
    {"table.gpl", "name,hex\r\nTangerine,#f28500\r\n\"Midnight\",#191970\r\nOrange Peel,#f28500\r\n"},
    {"table.tsv.plist", "name\thex\nTangerine\t#f28500\nMidnight\t#191970\nOrange Peel\t#f28500\n"},
    {"palette", "GIMP Palette\nName: Three\n#\n242 133   0\tTangerine\n 25  25 112\tMidnight\n242 133 0\tOrange Peel\n"},
};

// The expected text is the same for all formats, so a reader that loses an entry, changes the
// order or misreads a number differs from the others here.
TEST(TableFormats, NameCompleteAndCheckReadEveryFormat)
{
    TemporaryDirectory directory;
    for (const FormatFile& format : kFormats) {
        SCOPED_TRACE(format.name);
        const std::string path = directory.write(format.name, format.content).string();
        // The colour #f28501 is one step of blue away from both oranges, so the tie goes to
        // Tangerine, which comes first. The second colour, 20,20,100, is near Midnight's 25,25,112
        // without being equal to it. Both arguments are echoed as they were typed.
        const Finished named = runTintaro({"name", "--table", path, "#f28501", "20,20,100"});
        EXPECT_EQ(named.out, "#f28501\tTangerine\t#f28500\t100\n20,20,100\tMidnight\t#191970\t100\n");
        EXPECT_EQ(named.err, "");
        EXPECT_EQ(named.exitCode, 0);

        // A small "m" finds "Midnight": the prefix is matched without regard to case, and the name
        // is printed as the table spells it.
        const Finished completed = runTintaro({"complete", "--table", path, "m"});
        EXPECT_EQ(completed.out, "Midnight\n");

        const Finished checked = runTintaro({"check-table", path});
        // The one note is for Orange Peel, whose colour text is the same as Tangerine's. In the
        // palette both are written as 242 133 0 with different spacing, and must still come out as
        // one text.
        EXPECT_THAT(checked.out, HasSubstr(path + ": 3 entries, 0 errors, 1 note\n"));
        EXPECT_EQ(checked.exitCode, 0);
    }
}

TEST(TableFormats, TheTableCanComeFromStandardInputOrAPipe)
{
    for (const FormatFile& format : kFormats) {
        SCOPED_TRACE(format.name);
        // Standard input is taken by the table, so the colour has to be an argument. With the
        // oklab metric the last column is a distance, 0.0000 for an exact match, where the default
        // metric gives 100.
        const Finished fromInput = runTintaro({"name", "--table", "-", "--metric", "oklab", "#191970"}, format.content);
        EXPECT_EQ(fromInput.out, "#191970\tMidnight\t#191970\t0.0000\n");
        EXPECT_EQ(fromInput.exitCode, 0);

        const Finished checked = runTintaro({"check-table", "-"}, format.content);
        // The summary names the input by the "-" it was given, in the place where a path would
        // stand.
        EXPECT_THAT(checked.out, HasSubstr("-: 3 entries, 0 errors, 1 note\n"));
    }

    // The skip leaves the test at this point, after the checks on standard input have run, so only
    // the pipe goes untested without bash.
    if (!std::filesystem::exists("/bin/bash"))
        GTEST_SKIP() << "no /bin/bash for process substitution";
    TemporaryDirectory directory;
    const std::string path = directory.write("table", kFormats[4].content).string();
    // Bash takes the tool's path as $0 and the table's as $1, which keeps both out of the script
    // text and its quoting. The <(...) becomes a path that names a pipe, which can be read once
    // and not rewound. With exec the tool replaces the shell, so the exit code below is the tool's
    // own.
    const Finished substituted = runTintaro(
        {"-c", "exec \"$0\" name --table <(cat \"$1\") '#f28500'", TINTARO_CLI_PATH, path}, {}, "/bin/bash");
    EXPECT_EQ(substituted.out, "#f28500\tTangerine\t#f28500\t100\n");
    EXPECT_EQ(substituted.exitCode, 0);
}

TEST(TableFormats, StandardInputCannotHoldBothTheTableAndTheColours)
{
    // The two ways of asking for standard input, the option and the environment variable, give
    // different messages: each must name the one the user has set.
    const struct {
        std::vector<std::string> arguments;
        EnvironmentChanges environment;
        const char* says;
    } rows[] = {
        {{"name", "--table", "-"}, {}, "tintaro: --table - reads the table from standard input: give the colours as arguments\n"},
        {{"name"}, {{"TINTARO_TABLE", "-"}},
            "tintaro: TINTARO_TABLE=- reads the table from standard input: give the colours as arguments\n"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.says);
        // The input is a good table, so the refusal can come only from the missing colours.
        const Finished finished = runTintaroWith(row.arguments, row.environment, "name,hex\nA,#000000\n");
        EXPECT_EQ(finished.exitCode, 2);
        EXPECT_EQ(finished.out, "");
        EXPECT_THAT(finished.err, ::testing::StartsWith(row.says));
        EXPECT_THAT(finished.err, HasSubstr("usage: tintaro name"));
    }
    // With colours given, the table comes from standard input either way.
    const Finished named = runTintaroWith({"name", "#000001"}, {{"TINTARO_TABLE", "-"}}, "name,hex\nA,#000000\n");
    EXPECT_EQ(named.out, "#000001\tA\t#000000\t100\n");
    EXPECT_EQ(named.exitCode, 0);
}

// One document with problems, and what check-table must print for it. The strings hold neither the
// file's path nor line ends, which the test adds.
struct BrokenCase {
    std::string content;
    std::vector<std::string> lines;  // check-table's lines before the summary
    // Also tells the test what to expect of name: a summary that begins "0 entries" means that the
    // table must be refused.
    std::string summary;
    int exitCode;
    std::string readAs;  // the line before the summary, after "FILE: read as "; none when empty
};

TEST(TableFormats, CheckTableLocatesEveryProblemAndNotesNeverFail)
{
    // Columns count from 1 and point at the offending text. In the first case two spaces, the six
    // characters of "Blue" with its quotes and one space put the unexpected quote at column 10. A
    // string or quoted field that never ends is located at its opening quote, not at the end of
    // the file.
    const BrokenCase cases[] = {
        {"{\"Red\": \"#ff0000\",\n  \"Blue\" \"#0000ff\"}",
            {"error: line 2, column 10: the table is malformed: JSON: expected ':' after a member name"},
            "0 entries, 1 error, 0 notes", 1, ""},
        {"[{\"name\": \"Red\", \"hex\": \"#ff0000\"},\n  {\"name\": \"Blue\", \"hex\": \"#0000",
            {"error: line 2, column 27: the table is malformed: JSON: a string that never ends"},
            "0 entries, 1 error, 0 notes", 1, ""},
        {"name,hex\nRed,#ff0000\n\"Blue,#0000ff\n",
            {"error: line 3, column 1: the table is malformed: CSV: a quoted field that never ends"},
            "0 entries, 1 error, 0 notes", 1, ""},
        {"name\thex\nRed\t#ff0000\nBlue\n\t#00ff00\n",
            {"error: line 3: entry \"Blue\" cannot be read: a row of 1 field, without the hex column (field 2)",
                "note: line 4: the table has entries without a name, each named by its colour text: 1 entry, \"#00ff00\""},
            "2 entries, 1 error, 1 note", 1, "TSV with a \"name\" and a \"hex\" column, 1 entry named by its colour text"},
        {"GIMP Palette\n255 0 0\tRed\n0 0 0\n300 0 0\tToo Red\n0 0 255 Red\n",
            {"note: line 3: the table has entries without a name, each named by its colour text: 1 entry, \"#000000\"",
                "error: line 4: an entry cannot be read: a component out of range 0-255",
                "note: line 5: entry \"Red\" is given more than once: first given on line 2; this later value, "
                "\"#0000ff\", is the one kept, in the first place"},
            "2 entries, 1 error, 2 notes", 1, "a GIMP palette, 1 entry named by its colour text"},
        {"GIMP Palette\n255 0 0\tRed\n\t0 0 0\n0 0 255 Red\n",
            {"note: line 3: the table has entries without a name, each named by its colour text: 1 entry, \"#000000\"",
                "note: line 4: entry \"Red\" is given more than once: first given on line 2; this later value, "
                "\"#0000ff\", is the one kept, in the first place"},
            "2 entries, 0 errors, 2 notes", 0, "a GIMP palette, 1 entry named by its colour text"},
        {"Red #ff0000\n", {"error: the table is not a colour table: not a property list, JSON, CSV or TSV with a "
                           "\"name\" and a \"hex\" column, or GIMP palette"},
            "0 entries, 1 error, 0 notes", 1, ""},
    };
    TemporaryDirectory directory;
    for (const BrokenCase& c : cases) {
        SCOPED_TRACE(c.content);
        const std::string path = directory.write("table", c.content).string();
        const Finished checked = runTintaro({"check-table", path});
        // Built in the order of the report: the problems without a path, then the "read as" line
        // if there is one, then the summary, these last two after the path.
        std::string expected;
        for (const std::string& line : c.lines)
            expected += line + "\n";
        if (!c.readAs.empty())
            expected += path + ": read as " + c.readAs + "\n";
        expected += path + ": " + c.summary + "\n";
        // The whole output is compared, so an additional, missing or misplaced line fails as well.
        EXPECT_EQ(checked.out, expected);
        EXPECT_EQ(checked.exitCode, c.exitCode);

        // name refuses a broken document, and goes on past bad entries.
        // Red is #ff0000 in some, #0000ff in others.
        const Finished named = runTintaro({"name", "--table", path, "#ff0000", "#0000ff"});
        if (c.summary.starts_with("0 entries")) {
            EXPECT_EQ(named.exitCode, 1);
            EXPECT_THAT(named.err, HasSubstr("cannot use colour table \"" + path + "\""));
        } else {
            EXPECT_EQ(named.exitCode, 0);
            // The tabs on both sides hold the match to the full name column; a wrongly kept "Too
            // Red" would not satisfy it.
            EXPECT_THAT(named.out, HasSubstr("\tRed\t"));
        }
    }
}

TEST(TableFormats, CheckTableSaysHowItReadPalettesAndListsAsTheyAreKept)
{
    // These tables are read from the source tree, so the line numbers and counts expected below
    // change with the data files.
    const std::string data = std::string(TINTARO_SOURCE_DIR) + "/tests/tables/data/";
    const struct {
        const char* file;
        std::vector<std::string> lines;  // the file's path and ": " before the last two
        const char* named;               // tintaro name --table FILE of the colour before the first tab
    } cases[] = {
        {"swatches.gpl",
            {"note: line 5: the table has entries without a name, each named by its colour text: 5 entries from this "
             "line on, the first \"#ffffff\"; 1 repeats a colour text named before, kept once",
                "read as a GIMP palette, 4 entries named by their colour texts", "5 entries, 0 errors, 1 note"},
            "#336699\t#336699\t#336699\t100\n"},
        {"css-components.json",
            {"note: line 6: entry \"slategrey\" shares its colour text with another entry: same colour as "
             "\"slategray\" (#708090)",
                "read as a JSON object of names to [r, g, b]", "5 entries, 0 errors, 1 note"},
            "#f0f8ff\taliceblue\t#f0f8ff\t100\n"},
        {"hex-keys.json", {"read as a JSON object of colour texts to names", "5 entries, 0 errors, 0 notes"},
            "#100438\tCongressional Navy\t#100438\t100\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = data + c.file;
        std::string expected;
        // The last two lines get the path. Of three lines, index 0 gives 2 >= 3 and stays bare,
        // while 1 and 2 are prefixed; of two lines, both are. Adding 2 to the index, rather than
        // taking it from the size, keeps the unsigned arithmetic from wrapping.
        for (std::size_t i = 0; i < c.lines.size(); ++i)
            expected += (i + 2 >= c.lines.size() ? path + ": " : std::string()) + c.lines[i] + "\n";
        const Finished checked = runTintaro({"check-table", path});
        EXPECT_EQ(checked.out, expected);
        EXPECT_EQ(checked.exitCode, 0);

        const Finished json = runTintaro({"check-table", "--json", path});
        // The line before the summary, without the eight characters of "read as ", must begin the
        // JSON value too. None of these texts holds a character that JSON would escape.
        EXPECT_THAT(json.out, HasSubstr("\"read_as\":\"" + c.lines[c.lines.size() - 2].substr(8)));

        // A "#" and six digits: the first seven characters of the expected output are the colour
        // to ask for.
        const std::string colour = std::string(c.named).substr(0, 7);
        const Finished named = runTintaro({"name", "--table", path, colour});
        EXPECT_EQ(named.out, c.named);
    }
}

TEST(TableFormats, AMissingFileSaysSo)
{
    const Finished named = runTintaro({"name", "--table", "/nonexistent/colours.json", "#000000"});
    EXPECT_EQ(named.exitCode, 1);
    // The two commands report the same failure in different places: name on standard error,
    // check-table in its report on standard output. Both exit with 1, since the command line
    // itself was right.
    EXPECT_THAT(named.err, HasSubstr("No such file or directory"));
    const Finished checked = runTintaro({"check-table", "/nonexistent/colours.json"});
    EXPECT_EQ(checked.exitCode, 1);
    EXPECT_THAT(checked.out, HasSubstr("No such file or directory"));
}

} // namespace
} // namespace tintaro::testing
