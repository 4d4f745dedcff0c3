// tintaro about: the about sheet's copyright, version and credits.

#include "RunTintaro.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace tintaro::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

// The en dash is the three bytes \xe2\x80\x93. The literal is closed right after them because a
// hex escape takes in every hex digit that follows, so an unbroken \x932027 would be one escape
// too large for a char. The trailing line feed lets the tests append the version line directly.
constexpr const char* copyrightLine = "copyright: Copyright \xc2\xa9 2026\xe2\x80\x93" "2027 The Tintaro developers. MIT licence\n";

TEST(AboutCommand, ShowsWhatTheSheetShows)
{
    const Finished finished = runTintaro({"about"});
    // The match stops after "credits:" because what follows belongs to the bundle's own document
    // and may change. The std::string is needed because two C strings cannot be added.
    EXPECT_THAT(finished.out, StartsWith(std::string(copyrightLine) + "version: Version 1.0\ncredits:\n"));
    // The bundle's credits document, read as the sheet reads it.
    EXPECT_THAT(finished.out, HasSubstr("Tintaro"));
    EXPECT_EQ(finished.err, "");
    EXPECT_EQ(finished.exitCode, 0);
}

class AboutWithCredits : public ::testing::Test {
protected:
    AboutWithCredits()
    {
        credits_ = directory_.write("credits.rtf",
            "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Helvetica;}}\\f0 First paragraph\\par\n"
            "Second \\b bold\\b0  paragraph with \\u233? and a \"quote\"\\par\n}");
    }

    TemporaryDirectory directory_;
    std::filesystem::path credits_;
};

TEST_F(AboutWithCredits, ShowsAnotherCreditsDocumentParagraphByParagraph)
{
    const Finished finished = runTintaro({"about", "--credits", credits_.string()});
    EXPECT_EQ(finished.out,
        std::string(copyrightLine)
            + "version: Version 1.0\ncredits:\nFirst paragraph\nSecond bold paragraph with \xc3\xa9 and a \"quote\"\n");
    EXPECT_EQ(finished.exitCode, 0);
}

TEST_F(AboutWithCredits, WritesJson)
{
    const Finished finished = runTintaro({"about", "--json", "--credits", credits_.string()});
    // The prefix ends at the quoted word and leaves open whether the break after the last
    // paragraph is kept in the string. The paragraph break inside it must appear as backslash and
    // n.
    EXPECT_THAT(finished.out,
        StartsWith("{\"copyright\":\"Copyright \xc2\xa9 2026\xe2\x80\x93" "2027 The Tintaro developers. MIT licence\",\"version\":\"Version 1.0\","
                   "\"credits\":\"First paragraph\\nSecond bold paragraph with \xc3\xa9 and a \\\"quote\\\""));
    EXPECT_THAT(finished.out, ::testing::EndsWith("}\n"));
    // One real line feed, the one that ends the object, proves that no paragraph break got out
    // unescaped.
    EXPECT_EQ(std::count(finished.out.begin(), finished.out.end(), '\n'), 1);
    EXPECT_EQ(finished.exitCode, 0);
}

TEST_F(AboutWithCredits, RefusesADocumentItCannotRead)
{
    const auto notRtf = directory_.write("plain.txt", "just text\n");
    // One file has the wrong content, one does not exist, and /dev/zero has no end, so the tool
    // must give up reading by itself for this test to finish.
    for (const auto& file : {notRtf, directory_.path() / "missing.rtf", std::filesystem::path("/dev/zero")}) {
        SCOPED_TRACE(file.string());
        const std::string message = "cannot read \"" + file.string() + "\" as a Rich Text Format document";
        const Finished finished = runTintaro({"about", "--credits", file.string()});
        EXPECT_EQ(finished.out, "");
        EXPECT_EQ(finished.err, "tintaro: " + message + "\n");
        EXPECT_EQ(finished.exitCode, 1);

        // In JSON, one object all the same: what was read, and why the rest was not.
        const Finished json = runTintaro({"about", "--json", "--credits", file.string()});
        EXPECT_EQ(json.out,
            "{\"copyright\":\"Copyright \xc2\xa9 2026\xe2\x80\x93" "2027 The Tintaro developers. MIT licence\",\"version\":\"Version 1.0\","
            "\"error\":\"cannot read \\\"" + file.string() + "\\\" as a Rich Text Format document\"}\n");
        EXPECT_EQ(json.err, "tintaro: " + message + "\n");
        EXPECT_EQ(json.exitCode, 1);
    }
}

// Away from any bundle, --json still gives one object, which says why.
TEST(AboutAndCheckUpdateWithoutABundle, WriteJsonWithTheError)
{
    TemporaryDirectory elsewhere;
    // The executable is copied alone into a fresh folder, so no bundle lies beside it, and
    // XDG_DATA_HOME names a folder that is not created. Both are needed: a bundle installed for
    // the user would otherwise be found.
    const auto moved = elsewhere.path() / "bin" / "tintaro";
    std::filesystem::create_directories(moved.parent_path());
    std::filesystem::copy_file(TINTARO_CLI_PATH, moved);
    const EnvironmentChanges noUserBundle{{"XDG_DATA_HOME", (elsewhere.path() / "data").string()}};
    for (const char* command : {"about", "check-update"}) {
        SCOPED_TRACE(command);
        const Finished finished = runTintaroWith({command, "--json"}, noUserBundle, {}, moved);
        EXPECT_THAT(finished.out, StartsWith("{\"error\":\"cannot find the picker's bundle Tintaro.colorPicker"));
        EXPECT_THAT(finished.out, ::testing::EndsWith("\"}\n"));
        EXPECT_THAT(finished.err, HasSubstr("tintaro: cannot find the picker's bundle"));
        EXPECT_EQ(finished.exitCode, 1);
    }
}

} // namespace
} // namespace tintaro::testing
