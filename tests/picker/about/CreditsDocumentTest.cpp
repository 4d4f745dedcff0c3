// The credits document links to the home page the build is set to, the
// same one the update button opens.

#include "picker/about/UpdateSettings.h"
#include "platform/StyledText.h"
#include "tests/support/ChildProcess.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace tintaro::testing {
namespace {

namespace fs = std::filesystem;

/// The styled text's run that is a link, and the text it shows.
struct Link {
    std::string target;
    std::string shown;
};

// Gives nothing both when there is no link and when there is more than one. Runs are counted, not
// targets: a link whose shown text is split into two runs counts as two and gives nothing as well.
std::optional<Link> onlyLinkOf(const platform::StyledText& styled)
{
    std::optional<Link> found;
    for (const platform::TextRun& run : styled.runs) {
        if (!run.attributes.link)
            continue;
        if (found)
            return std::nullopt;
        // A run holds its position and length within the whole text, so the shown words have to be
        // cut out of it.
        found = Link{*run.attributes.link, styled.text.substr(run.start, run.length)};
    }
    return found;
}

TEST(CreditsDocument, TheBundlesLinksToTheHomePageOfTheBuild)
{
    const auto credits = platform::StyledText::fromRTFFile(TINTARO_BUNDLE_DIR "/Contents/Resources/Credits.rtf");
    ASSERT_TRUE(credits);
    const std::optional<Link> link = onlyLinkOf(*credits);
    ASSERT_TRUE(link);
    EXPECT_EQ(link->target, about::updateSettings().homePageURL);
    EXPECT_EQ(link->shown, about::updateSettings().homePageURL);
}

// The document as a build with another home page makes it.
TEST(CreditsDocument, IsMadeForWhateverHomePageTheBuildIsSetTo)
{
    // The target and the shown text are listed apart because they can differ: quotation marks are
    // percent-encoded in the target, yet shown as they are. Braces and backslashes have a meaning
    // of their own in RTF and must come back unchanged in both.
    const struct {
        const char* url;
        const char* target;
        const char* shown;
    } rows[] = {
        {"https://colours.example.net/tintaro/?from=credits&lang=en",
            "https://colours.example.net/tintaro/?from=credits&lang=en",
            "https://colours.example.net/tintaro/?from=credits&lang=en"},
        {"http://example.org/{odd}\\path", "http://example.org/{odd}\\path", "http://example.org/{odd}\\path"},
        {"http://example.org/say\"hi\"", "http://example.org/say%22hi%22", "http://example.org/say\"hi\""},
        // The document is code page 1252: UTF-8 goes in percent-encoded.
        {"http://example.org/caf\xc3\xa9/", "http://example.org/caf%C3%A9/", "http://example.org/caf%C3%A9/"},
    };
    const fs::path folder = fs::temp_directory_path() / ("tintaro-credits-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.url);
        const fs::path made = folder / "Credits.rtf";
        // Without this, a run that wrote nothing would leave the previous row's document to be
        // read.
        fs::remove(made);
        // Runs CMake in script mode. The definitions have to stand before -P, or the script would
        // not see them.
        const pid_t child = testsupport::startChild(TINTARO_CMAKE_COMMAND,
            {"-DIN=" TINTARO_SOURCE_DIR "/resources/Credits.rtf.in", "-DOUT=" + made.string(),
                std::string("-DHOME_PAGE_URL=") + row.url, "-P", TINTARO_SOURCE_DIR "/resources/ConfigureCredits.cmake"},
            {});
        ASSERT_EQ(testsupport::waitForChild(child).exitCode, 0);
        const auto credits = platform::StyledText::fromRTFFile(made.string());
        ASSERT_TRUE(credits);
        const std::optional<Link> link = onlyLinkOf(*credits);
        ASSERT_TRUE(link);
        EXPECT_EQ(link->target, row.target);
        EXPECT_EQ(link->shown, row.shown);
        // Checks that the words before the link survived too, since a link alone would satisfy the
        // lines above.
        EXPECT_NE(credits->text.find("Home page: "), std::string::npos);
    }
    fs::remove_all(folder);
}

} // namespace
} // namespace tintaro::testing
