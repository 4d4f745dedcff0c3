// Splitting a subcommand's arguments into options and positionals.

#include "apps/cli/CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tintaro::cli {
namespace {

// The tests split argument lists against this one small set of options, two without a value and
// two with, and check the values, flags and positionals that parseArguments returns, or its exact
// refusal. parseCount is tested on its own at the end. "help" has no short letter here and "top"
// has none either, which the tests of -h and of short options rely on.
constexpr OptionSpec options[] = {{"help", false}, {"json", false, 'j'}, {"table", true, 't'}, {"top", true}};

struct ParseCase {
    std::vector<std::string_view> arguments;
    std::string table;  // value of --table, "-" when absent
    bool json;
    std::vector<std::string_view> positionals;
};

TEST(CommandLine, SplitsOptionsFromPositionals)
{
    // In a bundle, letters are read from the left until one takes a value: "-jtt.plist" sets json,
    // then t takes "t.plist", while "-tj" gives table the value "j" and leaves json unset. A
    // repeated option keeps its last value, a lone "-" is a positional, and after "--" everything
    // is.
    const ParseCase cases[] = {
        {{"--table", "t.plist", "#ff0000"}, "t.plist", false, {"#ff0000"}},
        {{"#ff0000", "--table=t.plist", "--json"}, "t.plist", true, {"#ff0000"}},
        {{"--table="}, "", false, {}},
        {{"--table", "a", "--table", "b"}, "b", false, {}},
        // A value is taken whole, even when it looks like an option.
        {{"--table", "--json"}, "--json", false, {}},
        {{"--json", "--", "--top", "-1,0,0"}, "-", true, {"--top", "-1,0,0"}},
        {{"-", "x"}, "-", false, {"-", "x"}},
        // Short names: alone, with the value after them or attached.
        {{"-j", "-t", "t.plist", "x"}, "t.plist", true, {"x"}},
        {{"-tt.plist", "-j"}, "t.plist", true, {}},
        {{"-t", "-j"}, "-j", false, {}},
        // Short options bundle; the first that takes a value takes the rest.
        {{"-jt", "t.plist", "x"}, "t.plist", true, {"x"}},
        {{"-jtt.plist"}, "t.plist", true, {}},
        {{"-tj"}, "j", false, {}},
        {{"-jj", "x"}, "-", true, {"x"}},
    };
    for (const ParseCase& row : cases) {
        std::string trace;
        for (const std::string_view argument : row.arguments)
            trace += std::string(argument) + " ";
        SCOPED_TRACE(trace);
        const auto parsed = parseArguments(row.arguments, options);
        ASSERT_TRUE(parsed.ok()) << parsed.error();
        // The fallback "-" keeps an absent option apart from an empty value, which "--table="
        // gives as "".
        EXPECT_EQ(std::string(parsed->value("table").value_or("-")), row.table);
        EXPECT_EQ(parsed->has("json"), row.json);
        EXPECT_EQ(parsed->positionals(), row.positionals);
    }
}

TEST(CommandLine, DashHMeansHelp)
{
    // The letter h stands for help although the option set gives it no short name, both alone and
    // after another flag in a bundle.
    for (const std::string_view argument : {"-h", "-jh"}) {
        const std::vector<std::string_view> arguments{argument};
        const auto parsed = parseArguments(arguments, options);
        ASSERT_TRUE(parsed.ok());
        EXPECT_TRUE(parsed->has("help"));
    }
}

TEST(CommandLine, RefusesWhatIsNotAnOptionOfTheSubcommand)
{
    // For a long option the message names only the part before the =, so "--tabel=x" is reported
    // as "--tabel". For a short bundle it names the letter that failed and then the whole
    // argument, which is why "-1,0,0" is reported as "-1".
    const std::pair<std::vector<std::string_view>, std::string> cases[] = {
        {{"--bogus"}, "unknown option \"--bogus\""},
        {{"--bogus=1"}, "unknown option \"--bogus\""},
        // A near miss of a known option is named.
        {{"--jsno"}, "unknown option \"--jsno\" (did you mean `--json`?)"},
        {{"--tabel=x"}, "unknown option \"--tabel\" (did you mean `--table`?)"},
        {{"-x"}, "unknown option \"-x\" (put -- before an argument that begins with -)"},
        {{"-jx"}, "unknown option \"-x\" in \"-jx\" (put -- before an argument that begins with -)"},
        {{"-t"}, "option -t (--table) needs a value"},
        {{"-jt"}, "option -t (--table) needs a value"},
        {{"-1,0,0"}, "unknown option \"-1\" in \"-1,0,0\" (put -- before an argument that begins with -)"},
        {{"--table"}, "option --table needs a value"},
        {{"#ff0000", "--top"}, "option --top needs a value"},
        {{"--json=yes"}, "option --json takes no value"},
    };
    for (const auto& [arguments, message] : cases) {
        SCOPED_TRACE(message);
        const auto parsed = parseArguments(arguments, options);
        ASSERT_FALSE(parsed.ok());
        EXPECT_EQ(parsed.error(), message);
    }
}

TEST(CommandLine, CountsArePositiveWholeNumbers)
{
    // The largest count taken is 1000000000; one more is refused, as is a text of digits too long
    // for any integer type. Leading zeros are allowed, but signs, spaces and trailing letters are
    // not.
    const std::pair<std::string_view, std::optional<std::size_t>> cases[] = {
        {"1", 1},
        {"12", 12},
        {"007", 7},
        {"1000000000", 1000000000},
        {"1000000001", std::nullopt},
        {"99999999999999999999999", std::nullopt},
        {"0", std::nullopt},
        {"", std::nullopt},
        {"-1", std::nullopt},
        {"+1", std::nullopt},
        {"1x", std::nullopt},
        {" 1", std::nullopt},
    };
    for (const auto& [text, count] : cases) {
        SCOPED_TRACE(std::string(text));
        // A refusal is an empty optional and not 0, so the row "0" checks that zero itself is
        // refused.
        EXPECT_EQ(parseCount(text), count);
    }
}

} // namespace
} // namespace tintaro::cli
