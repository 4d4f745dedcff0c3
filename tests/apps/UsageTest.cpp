// The tool's help, version and usage errors.

#include "RunTintaro.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace tintaro::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

TEST(Usage, HelpShowsEverySubcommand)
{
    const Finished finished = runTintaro({"--help"});
    EXPECT_EQ(finished.exitCode, 0);
    EXPECT_EQ(finished.err, "");
    for (const char* usage : {"tintaro name [--table FILE] [--json] [--top N] [--metric M] [COLOUR...]",
             "tintaro complete [--table FILE] PREFIX", "tintaro check-table FILE",
             "tintaro check-update [--url URL] [--json]", "tintaro about [--credits FILE] [--json]"}) {
        EXPECT_THAT(finished.out, HasSubstr(usage));
    }
}

TEST(Usage, EachSubcommandHasItsOwnHelp)
{
    for (const char* subcommand : {"name", "complete", "check-table", "check-update", "about"}) {
        SCOPED_TRACE(subcommand);
        const Finished finished = runTintaro({subcommand, "--help"});
        EXPECT_THAT(finished.out, StartsWith(std::string("usage: tintaro ") + subcommand));
        EXPECT_EQ(finished.exitCode, 0);
    }
}

TEST(Usage, VersionIsTheProjectsVersion)
{
    const Finished finished = runTintaro({"--version"});
    EXPECT_EQ(finished.out, "tintaro 1.0\n");
    EXPECT_EQ(finished.exitCode, 0);
}

TEST(Usage, UsageErrorsExitWithTwoAndSayWhatIsWrong)
{
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{}, "tintaro: no subcommand given\n"},
        {{"paint"}, "tintaro: unknown subcommand \"paint\"\n"},
        {{"--colour"}, "tintaro: unknown option \"--colour\"\n"},
        {{"name", "--bogus", "#ff0000"}, "tintaro: unknown option \"--bogus\"\n"},
        {{"name", "--top"}, "tintaro: option --top needs a value\n"},
        {{"name", "--top", "0", "#ff0000"}, "tintaro: --top needs a whole number from 1 up, not \"0\"\n"},
        {{"name", "--top", "three", "#ff0000"}, "tintaro: --top needs a whole number from 1 up, not \"three\"\n"},
        {{"name", "--json=yes"}, "tintaro: option --json takes no value\n"},
        {{"name", "-ff0000"}, "tintaro: unknown option \"-ff0000\" (put -- before an argument that begins with -)\n"},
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
        EXPECT_EQ(finished.exitCode, 2);
        EXPECT_EQ(finished.out, "");
        EXPECT_THAT(finished.err, StartsWith(message));
        EXPECT_THAT(finished.err, HasSubstr("usage: tintaro "));
    }
}

} // namespace
} // namespace tintaro::testing
