// tintaro name --describe: the colour's description and hue family at the
// end of each line, run as a user runs it.

#include "RunTintaro.h"

#include "naming/describe/ColourDescription.h"
#include "naming/text/ColourText.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace tintaro::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Runs `tintaro name` with and without --describe and checks the two fields that the option adds.
// The fixture writes a table of two entries, and name() puts that table before each test's own
// arguments, so the names found depend on those entries. Expected text is mostly a plain run of
// the same colours, which withEndings() extends line by line; the large run is compared with
// describeColour() instead.
class DescribeOption : public ::testing::Test {
protected:
    DescribeOption()
    {
        table_ = directory_.write("two.plist", colourTablePlist({{"Ember", "#e25822"}, {"Night", "#000000"}}));
    }

    Finished name(std::vector<std::string> arguments, std::string_view input = {}) const
    {
        arguments.insert(arguments.begin(), {"name", "--table", table_.string()});
        return runTintaro(arguments, input);
    }

    TemporaryDirectory directory_;
    std::filesystem::path table_;
};

// Each line of `plain` with the fields of `endings` (one for each line) added.
std::string withEndings(const std::string& plain, const std::vector<std::string>& endings)
{
    std::istringstream lines(plain);
    std::string line;
    std::string joined;
    // getline drops the line feed and the loop puts it back. A line that has no ending left gets
    // "?", so a surplus line of output fails the comparison.
    for (std::size_t index = 0; std::getline(lines, line); ++index)
        joined += line + (index < endings.size() ? endings[index] : "?") + "\n";
    return joined;
}

TEST_F(DescribeOption, EndsEachLineWithTheDescriptionAndFamily)
{
    const Finished plain = name({"#e50000", "#929591", "#000000"});
    const Finished described = name({"--describe", "#e50000", "#929591", "#000000"});
    ASSERT_EQ(described.exitCode, 0) << described.err;
    EXPECT_EQ(described.out,
        withEndings(plain.out, {"\tvivid red\tred", "\tmedium gray\tgray", "\tblack\tblack"}));
}

TEST_F(DescribeOption, EndsEveryLineOfARankingAndEveryMetricsLine)
{
    const Finished top = name({"--describe", "--top", "2", "#e50000"});
    ASSERT_EQ(top.exitCode, 0) << top.err;
    // With two entries in the table, the ranking holds both Ember and Night. Both lines end alike
    // because the description is of the colour asked about, not of the entry on the line.
    EXPECT_EQ(top.out, withEndings(name({"--top", "2", "#e50000"}).out, {"\tvivid red\tred", "\tvivid red\tred"}));
    const Finished oklab = name({"--describe", "--metric", "oklab", "#000000"});
    EXPECT_EQ(oklab.out, "#000000\tNight\t#000000\t0.0000\tblack\tblack\n");
}

TEST_F(DescribeOption, EndsEachJsonObjectWithDescriptionAndFamily)
{
    const Finished one = name({"--describe", "--json", "#e50000"});
    ASSERT_EQ(one.exitCode, 0) << one.err;
    // The line feed stands outside the raw string, where \n would be a backslash and an n.
    EXPECT_THAT(one.out, HasSubstr(R"("exact":false,"description":"vivid red","family":"red"})" "\n"));
    const Finished top = name({"--describe", "--json", "--top", "2", "#e50000"});
    // The bracket closes the ranking's array, so the fields stand once after it, not in each
    // entry.
    EXPECT_THAT(top.out, HasSubstr(R"(],"description":"vivid red","family":"red"})" "\n"));
    // Refusals have none; without the option no line has them.
    const Finished refused = name({"--describe", "--json", "nothing"});
    EXPECT_THAT(refused.out, Not(HasSubstr("description")));
    EXPECT_THAT(name({"--json", "#e50000"}).out, Not(HasSubstr("description")));
}

TEST_F(DescribeOption, DescribesEveryLineOfALargeInputAsTheLibraryDoes)
{
    // Enough lines to be named in blocks by several threads.
    std::string input;
    std::vector<naming::Components> colours;
    for (int i = 0; i < 60000; ++i) {
        // The factors are odd, so each channel passes through all 256 values; i = 10 gives 114,
        // 242 and 70.
        const naming::Components c {(i * 37) % 256, (i * 101) % 256, (i * 7) % 256};
        colours.push_back(c);
        input += naming::writeColourText(c.red, c.green, c.blue) + "\n";
    }
    const Finished described = name({"--describe"}, input);
    ASSERT_EQ(described.exitCode, 0) << described.err;
    std::istringstream lines(described.out);
    std::string line;
    std::size_t index = 0;
    for (; std::getline(lines, line) && index < colours.size(); ++index) {
        const naming::ColourDescription expected = naming::describeColour(colours[index]);
        const std::string ending = "\t" + std::string(expected.designation) + "\t"
            + std::string(naming::nameOfHueFamily(expected.family));
        ASSERT_TRUE(line.ends_with(ending)) << "line " << index + 1 << ": " << line;
    }
    // Without this, output that ends early would pass, since the loop checks only the lines that
    // came.
    EXPECT_EQ(index, colours.size());
}

} // namespace
} // namespace tintaro::testing
