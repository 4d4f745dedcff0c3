// The tool's help, version and usage errors.

#include "RunTintaro.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace tintaro::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

// Checks what the tool says about itself and about a wrong command line, by running it and reading
// both output streams and the exit code. Long help texts are probed for phrases that must appear,
// while two ways of asking for the same thing are run side by side and their outputs compared, so
// the wording can change without breaking those checks. Usage errors are held to one pattern: exit
// code 2, nothing on standard output, and on standard error the message followed by a usage line.
TEST(Usage, HelpShowsEverySubcommand)
{
    const Finished finished = runTintaro({"--help"});
    EXPECT_EQ(finished.exitCode, 0);
    EXPECT_EQ(finished.err, "");
    for (const char* usage : {"tintaro name [-t FILE | --names LIST] [-j] [-n N] [-i] [--metric M] [--describe] [--color WHEN] [--] [COLOUR...]",
             "tintaro complete [-t FILE | --names LIST] [--] PREFIX", "tintaro check-table [-j] [--] FILE...",
             "tintaro check-update [--url URL] [--json]", "tintaro about [--credits FILE] [--json]"}) {
        EXPECT_THAT(finished.out, HasSubstr(usage));
    }
}

TEST(Usage, HelpExplainsClosenessTheFormsAndTheTable)
{
    const Finished finished = runTintaro({"help"});
    EXPECT_EQ(finished.out, runTintaro({"--help"}).out);
    // The first phrase contains a line break, so it also fixes where that line of the help wraps;
    // filling the paragraph differently fails here.
    for (const char* told : {"100 is\nthe very colour", "goes below 0", "#rrggbb, #rgb, #rrggbbaa, #rgba",
             "rgb() and rgba()", "$TINTARO_TABLE", "$XDG_DATA_HOME/tintaro/pickers"}) {
        EXPECT_THAT(finished.out, HasSubstr(told));
    }
}

TEST(Usage, TheColoursTopicListsEveryFormAndNameHelpPointsToIt)
{
    const Finished finished = runTintaro({"help", "colours"});
    EXPECT_EQ(finished.exitCode, 0);
    for (const char* told : {"#rrggbb, #rgb", "#rrggbbaa, #rgba", "R,G,B or R G B", "rgba(R G B / A)", "NAME",
             "hsl()/hsla(), hwb(), lab()", "lch(), oklab(), oklch(), color(SPACE ...)", "display-p3",
             "the 148 CSS colour names", "transparent (black, alpha 0)",
             "currentcolor and system colours are refused"}) {
        EXPECT_THAT(finished.out, HasSubstr(told));
    }
    // Both spellings of the topic must give the same text.
    EXPECT_EQ(runTintaro({"help", "colors"}).out, finished.out);
    const Finished nameHelp = runTintaro({"name", "--help"});
    for (const char* told : {"'tintaro help colours' lists every form", "oklch()", "\"gamut_mapped\": true"})
        EXPECT_THAT(nameHelp.out, HasSubstr(told));
    // The general help has to lead to the topic, or a user would not learn that it exists.
    EXPECT_THAT(runTintaro({"help"}).out, HasSubstr("tintaro help colours\n"));
    EXPECT_THAT(runTintaro({"help"}).out, HasSubstr("oklch(), color(), the CSS colour names"));
}

TEST(Usage, EachSubcommandHasItsOwnHelpTwoWays)
{
    for (const char* subcommand : {"name", "complete", "check-table", "check-update", "about"}) {
        SCOPED_TRACE(subcommand);
        const Finished finished = runTintaro({subcommand, "--help"});
        EXPECT_THAT(finished.out, StartsWith(std::string("usage: tintaro ") + subcommand));
        EXPECT_EQ(finished.exitCode, 0);
        const Finished asked = runTintaro({"help", subcommand});
        // Comparing with the first run, rather than with fixed text, ties the two ways together
        // whatever the help says.
        EXPECT_EQ(asked.out, finished.out);
        EXPECT_EQ(asked.exitCode, 0);
    }
}

TEST(Usage, HelpAndVersionIntoAFullDeviceFailWithAMessage)
{
    // Each row is one string because the shell splits it into words: "help name" reaches the tool
    // as two arguments.
    for (const char* arguments : {"--help", "--version", "help name", "name --help"}) {
        SCOPED_TRACE(arguments);
        // Writes to /dev/full fail as on a full disk, so the tool passes only if it notices that
        // its output was lost. The redirection applies to standard output alone, which leaves
        // standard error to carry the message.
        const Finished finished = runTintaro(
            {"-c", std::string("exec \"$0\" ") + arguments + " > /dev/full", TINTARO_CLI_PATH}, {}, "/bin/sh");
        EXPECT_EQ(finished.err, "tintaro: cannot write the output: No space left on device\n");
        EXPECT_EQ(finished.exitCode, 1);
    }
}

TEST(Usage, VersionIsTheProjectsVersion)
{
    const Finished finished = runTintaro({"--version"});
    // Compared as a whole, so this text has to follow when the project's version changes.
    EXPECT_EQ(finished.out, "tintaro 1.0\n");
    EXPECT_EQ(finished.exitCode, 0);
}

TEST(Usage, ShortOptionsBundle)
{
    // In "-jn2" the j takes no value, so the next letter is read as an option; n takes one, so the
    // rest, "2", is its value.
    const Finished bundled = runTintaro({"name", "-jn2", "#ff0000"});
    EXPECT_EQ(bundled.exitCode, 0) << bundled.err;
    EXPECT_EQ(bundled.out, runTintaro({"name", "-j", "-n", "2", "#ff0000"}).out);
    EXPECT_THAT(bundled.out, HasSubstr("\"nearest\":["));
    // Here n ends the bundle and nothing is left for its value, so the next argument, "3", is
    // taken.
    const Finished apart = runTintaro({"name", "-in", "3", "RED"});
    EXPECT_EQ(apart.exitCode, 0) << apart.err;
    EXPECT_EQ(apart.out, runTintaro({"name", "--ignore-case", "--top", "3", "RED"}).out);
    // When several names are asked for, a rank follows the echoed colour, and the first row has
    // rank 1.
    EXPECT_THAT(apart.out, StartsWith("RED\t1\t"));
}

TEST(Usage, UsageErrorsExitWithTwoAndSayWhatIsWrong)
{
    // Each row holds the arguments and how the message must begin. Suggestions depend on the
    // place: "--colour" alone has none, but after name it is close to --color. A short option may
    // be reported by its long name, as "-n three" is by --top. The escape byte of "\x1b[2J" must
    // come back as visible text, so that a terminal does not act on it. "-ff0000" is read as a
    // bundle that starts with -f, hence the advice to put -- first.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{}, "tintaro: no subcommand given\n"},
        {{"paint"}, "tintaro: unknown subcommand \"paint\"\n"},
        {{"nmae", "#ff0000"}, "tintaro: unknown subcommand \"nmae\" (did you mean `name`?)\n"},
        {{"check-tabel"}, "tintaro: unknown subcommand \"check-tabel\" (did you mean `check-table`?)\n"},
        {{"check-up"}, "tintaro: unknown subcommand \"check-up\" (did you mean `check-update`?)\n"},
        {{"help", "abuot"}, "tintaro: unknown subcommand \"abuot\" (did you mean `about`?)\n"},
        {{"\x1b[2J"}, "tintaro: unknown subcommand \"\\x1b[2J\"\n"},
        {{"--colour"}, "tintaro: unknown option \"--colour\"\n"},
        {{"name", "--bogus", "#ff0000"}, "tintaro: unknown option \"--bogus\"\n"},
        {{"name", "--top"}, "tintaro: option --top needs a value\n"},
        {{"name", "--top", "0", "#ff0000"}, "tintaro: --top needs a whole number from 1 to 1000000000, not \"0\"\n"},
        {{"name", "-n", "three", "#ff0000"},
            "tintaro: --top needs a whole number from 1 to 1000000000, not \"three\"\n"},
        {{"name", "--top", "1000000001", "#ff0000"},
            "tintaro: --top needs a whole number from 1 to 1000000000, not \"1000000001\"\n"},
        {{"name", "-t"}, "tintaro: option -t (--table) needs a value\n"},
        // scan reads the options it shares with name the same way.
        {{"scan", "-n", "0", "styles.css"}, "tintaro: --top needs a whole number from 1 to 1000000000, not \"0\"\n"},
        {{"scan", "--metric", "lab", "styles.css"}, "tintaro: --metric takes rgb, oklab or ciede2000, not \"lab\"\n"},
        {{"scan", "-t"}, "tintaro: option -t (--table) needs a value\n"},
        {{"name", "--json=yes"}, "tintaro: option --json takes no value\n"},
        {{"name", "-ff0000"},
            "tintaro: unknown option \"-f\" in \"-ff0000\" (put -- before an argument that begins with -)\n"},
        {{"name", "--jsno", "#ff0000"}, "tintaro: unknown option \"--jsno\" (did you mean `--json`?)\n"},
        {{"name", "--colour=never"}, "tintaro: unknown option \"--colour\" (did you mean `--color`?)\n"},
        {{"check-table", "--jsno", "x"}, "tintaro: unknown option \"--jsno\" (did you mean `--json`?)\n"},
        {{"--verison"}, "tintaro: unknown option \"--verison\" (did you mean `--version`?)\n"},
        {{"complete"}, "tintaro: no PREFIX given\n"},
        {{"complete", "a", "b"}, "tintaro: more than one PREFIX given\n"},
        {{"check-table"}, "tintaro: no FILE given\n"},
        {{"check-update", "extra"}, "tintaro: unexpected argument \"extra\"\n"},
        {{"check-update", "--url"}, "tintaro: option --url needs a value\n"},
        {{"about", "--credits"}, "tintaro: option --credits needs a value\n"},
    };
    for (const auto& [arguments, message] : cases) {
        SCOPED_TRACE(message);
        const Finished finished = runTintaro(arguments);
        // Code 2 sets a wrong command line apart from a failure while running, such as the full
        // device above, which gives 1.
        EXPECT_EQ(finished.exitCode, 2);
        EXPECT_EQ(finished.out, "");
        EXPECT_THAT(finished.err, StartsWith(message));
        // Only the start of the usage line is checked, since what follows it depends on the
        // subcommand.
        EXPECT_THAT(finished.err, HasSubstr("usage: tintaro "));
    }
}

} // namespace
} // namespace tintaro::testing
