// tintaro name --metric: nearness as the eye sees it, run as a user runs it.

#include "RunTintaro.h"

#include "naming/perceptual/PerceptualColour.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <string>
#include <vector>

namespace tintaro::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// A dark grey, a blue given twice under two names, and white.
class MetricOption : public ::testing::Test {
protected:
    MetricOption()
    {
        // The order of the entries is part of the tests: Blue stands before Twin, so it must win
        // their ties.
        table_ = directory_.write("eye.plist",
            colourTablePlist({{"Grey", "#1e1e1e"}, {"Blue", "#000078"}, {"Twin", "#000078"}, {"White", "#ffffff"}}));
    }

    // The command and the table go in front, so a test passes just its own options and colours, in
    // the order a user would type them.
    Finished name(std::vector<std::string> arguments) const
    {
        arguments.insert(arguments.begin(), {"name", "--table", table_.string()});
        return runTintaro(arguments);
    }

    TemporaryDirectory directory_;
    std::filesystem::path table_;
};

// to_chars writes no terminating zero, so the string is built from the end pointer it returns. It
// also ignores the locale, which keeps the decimal sign a point.
std::string fourDecimals(double value)
{
    char digits[64];
    const auto end = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, 4).ptr;
    return std::string(digits, end);
}

// The expected distances come from the naming library itself. The tests thus check which metric
// the command uses and how it prints the result, not whether the formula is right.
double ciede2000(naming::Components x, naming::Components y)
{
    return naming::deltaE2000(naming::cieLabFromSrgb(x), naming::cieLabFromSrgb(y));
}

// The library returns the square, while the command prints the plain distance, hence the root.
double oklab(naming::Components x, naming::Components y)
{
    return std::sqrt(naming::squaredOklabDistance(naming::oklabFromSrgb(x), naming::oklabFromSrgb(y)));
}

TEST_F(MetricOption, EachMetricNamesByItsOwnDistance)
{
    // #00003c is 30² * 3 = 2700 from the grey and 60² = 3600 from the blue
    // in RGB, yet both perceptual metrics find it nearer the blue.
    const naming::Components query {0, 0, 0x3c};
    const naming::Components grey {0x1e, 0x1e, 0x1e};
    const naming::Components blue {0, 0, 0x78};
    // These two guard the rows below: if a perceptual metric agreed with RGB on Grey, its row
    // could not show that the option had any effect.
    ASSERT_LT(oklab(query, blue), oklab(query, grey));
    ASSERT_LT(ciede2000(query, blue), ciede2000(query, grey));

    struct Row {
        std::vector<std::string> options;
        std::string line;
    } rows[] = {
        {{}, "#00003c\tGrey\t#1e1e1e\t97\n"},
        {{"--metric", "rgb"}, "#00003c\tGrey\t#1e1e1e\t97\n"},
        {{"--metric", "oklab"}, "#00003c\tBlue\t#000078\t" + fourDecimals(oklab(query, blue)) + "\n"},
        {{"--metric=ciede2000"}, "#00003c\tBlue\t#000078\t" + fourDecimals(ciede2000(query, blue)) + "\n"},
    };
    // The rgb rows end in the whole-number closeness, the perceptual rows in the distance itself
    // with four decimals. The first row has no option and must equal the one that names rgb.
    for (const Row& row : rows) {
        std::vector<std::string> arguments = row.options;
        arguments.push_back("#00003c");
        const Finished finished = name(arguments);
        SCOPED_TRACE(arguments.front());
        EXPECT_EQ(finished.out, row.line);
        EXPECT_EQ(finished.err, "");
        EXPECT_EQ(finished.exitCode, 0);
    }
}

TEST_F(MetricOption, TopListsByTheMetricWithTiesInTableOrder)
{
    // Blue and Twin are both at distance 0, so their order can come only from the table. White,
    // the fourth entry, is cut off by the 3.
    const Finished finished = name({"--metric", "ciede2000", "--top", "3", "#000078"});
    EXPECT_EQ(finished.out,
        "#000078\t1\tBlue\t#000078\t0.0000\n"
        "#000078\t2\tTwin\t#000078\t0.0000\n"
        "#000078\t3\tGrey\t#1e1e1e\t" + fourDecimals(ciede2000({0, 0, 0x78}, {0x1e, 0x1e, 0x1e})) + "\n");
    EXPECT_EQ(finished.exitCode, 0);
}

TEST_F(MetricOption, JsonGivesTheMetricsOwnDistanceAndNoCloseness)
{
    const Finished nearest = name({"--json", "--metric", "oklab", "#00003c"});
    // The expected text stops after "0." because the remaining digits are compared as a number
    // further down.
    EXPECT_THAT(nearest.out, HasSubstr("\"metric\":\"oklab\",\"name\":\"Blue\",\"name_hex\":\"#000078\",\"distance\":0."));
    EXPECT_THAT(nearest.out, Not(HasSubstr("closeness")));
    // The distance reads back as the metric's own, unrounded.
    const std::size_t at = nearest.out.find("\"distance\":") + 11;
    // The 11 added above is the length of "distance" with its two quotes and the colon, so reading
    // starts at the first digit. from_chars stops by itself at the character after the number.
    double distance = 0;
    std::from_chars(nearest.out.data() + at, nearest.out.data() + nearest.out.size(), distance);
    EXPECT_DOUBLE_EQ(distance, oklab({0, 0, 0x3c}, {0, 0, 0x78}));

    const Finished top = name({"--json", "--metric", "ciede2000", "--top", "2", "#000078"});
    // The nearest entry appears twice, in the object itself and as the first element of the array.
    // A zero distance is written as 0, without decimals.
    EXPECT_EQ(top.out,
        "{\"input\":\"#000078\",\"r\":0,\"g\":0,\"b\":120,\"hex\":\"#000078\",\"metric\":\"ciede2000\","
        "\"name\":\"Blue\",\"name_hex\":\"#000078\",\"distance\":0,\"exact\":true,\"nearest\":["
        "{\"name\":\"Blue\",\"name_hex\":\"#000078\",\"distance\":0,\"exact\":true},"
        "{\"name\":\"Twin\",\"name_hex\":\"#000078\",\"distance\":0,\"exact\":true}]}\n");
}

TEST_F(MetricOption, AnUnknownMetricIsAUsageError)
{
    // The upper-case spelling shows that metric names keep their case, and the empty text that an
    // empty value is refused like any wrong one. Exit code 2 marks wrong usage.
    for (const std::string metric : {"lab", "OKLAB", ""}) {
        const Finished finished = name({"--metric", metric, "#000000"});
        SCOPED_TRACE(metric);
        EXPECT_EQ(finished.exitCode, 2);
        EXPECT_THAT(finished.err, HasSubstr("--metric takes rgb, oklab or ciede2000"));
        EXPECT_EQ(finished.out, "");
    }
}

} // namespace
} // namespace tintaro::testing
