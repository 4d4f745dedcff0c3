// tintaro check-table: the picker's loader's verdict on a colour table file.

#include "RunTintaro.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace tintaro::testing {
namespace {

using ::testing::HasSubstr;

struct CheckCase {
    std::string what;
    std::string content;         // the file; "(none)" for a file that does not exist
    std::vector<std::string> problems;  // each output line before the summary starts with one of these, in order
    std::string summary;         // after "FILE: "
    int exitCode;
};

std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> result;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        result.push_back(text.substr(start, end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return result;
}

TEST(CheckTableCommand, ReportsEveryProblemAndSumsUp)
{
    const std::string plistHead = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n";
    const CheckCase cases[] = {
        {"good", colourTablePlist({{"Red", "#ff0000"}, {"Blue", "#0000FF"}}), {}, "2 entries, 0 errors, 0 notes", 0},
        {"shared colour", colourTablePlist({{"Aqua", "#00ffff"}, {"Cyan", "#00FFFF"}, {"Red", "#ff0000"}}),
            {"note: entry \"Cyan\" shares its colour text with another entry"}, "3 entries, 0 errors, 1 note", 0},
        {"malformed colour texts",
            colourTablePlist({{"Short", "#ff00"}, {"Red", "#ff0000"}, {"Letters", "#gg0000"}}),
            {"error: entry \"Short\" has a malformed colour text", "error: entry \"Letters\" has a malformed colour text"},
            "1 entry, 2 errors, 0 notes", 1},
        {"value not a text",
            plistHead + "<dict>\n<key>Red</key><string>#ff0000</string>\n<key>Number</key><integer>5</integer>\n"
                "</dict>\n</plist>\n",
            {"error: entry \"Number\" has a value that is not a text"}, "1 entry, 1 error, 0 notes", 1},
        {"not a dictionary", plistHead + "<array><string>#ff0000</string></array>\n</plist>\n",
            {"error: the table is not a dictionary at its root"}, "0 entries, 1 error, 0 notes", 1},
        {"not a property list", "Red = #ff0000\n", {"error: the table is not a colour table: not a property list, JSON, CSV or TSV"},
            "0 entries, 1 error, 0 notes", 1},
        {"missing", "(none)", {"error: the table cannot be read"}, "0 entries, 1 error, 0 notes", 1},
    };
    for (const CheckCase& row : cases) {
        SCOPED_TRACE(row.what);
        TemporaryDirectory directory;
        const auto file = row.content == "(none)" ? directory.path() / "missing.plist"
                                                   : directory.write("table.plist", row.content);
        const Finished finished = runTintaro({"check-table", file.string()});
        const std::vector<std::string> output = lines(finished.out);
        ASSERT_EQ(output.size(), row.problems.size() + 1) << finished.out;
        for (std::size_t i = 0; i < row.problems.size(); ++i)
            EXPECT_EQ(output[i].substr(0, row.problems[i].size()), row.problems[i]) << output[i];
        EXPECT_EQ(output.back(), file.string() + ": " + row.summary);
        EXPECT_EQ(finished.err, "");
        EXPECT_EQ(finished.exitCode, row.exitCode);
    }
}

TEST(CheckTableCommand, TheShippedTableHasNoErrors)
{
    const Finished finished
        = runTintaro({"check-table", std::string(TINTARO_SOURCE_DIR) + "/resources/colors.plist"});
    // Aqua/Cyan and Fuchsia/Magenta share their colours, and so may others.
    EXPECT_THAT(finished.out, HasSubstr("colors.plist: 140 entries, 0 errors, "));
    EXPECT_THAT(finished.out, HasSubstr("note: entry \"Cyan\" shares its colour text"));
    EXPECT_EQ(finished.exitCode, 0);
}

} // namespace
} // namespace tintaro::testing
