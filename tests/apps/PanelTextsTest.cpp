// The panel's --help and its manual page come from one table of options:
// each holds every option with its whole text.

#include "apps/panel/PanelManPage.h"
#include "apps/panel/PanelOptionTexts.h"
#include "base/RoffText.h"
#include "platform/PickerFolders.h"
#include "tests/support/HelpFolders.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace tintaro::panel {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

/// XDG_DATA_HOME set for a scope.
class ScopedDataHome {
public:
    explicit ScopedDataHome(const char* value)
    {
        // The old value is copied before `setenv`, since the pointer from `getenv` may no longer
        // be valid after the variable changes.
        if (const char* old = std::getenv("XDG_DATA_HOME"))
            old_ = old;
        setenv("XDG_DATA_HOME", value, 1);
    }
    // A variable that was unset before is unset again rather than left empty, so later tests in
    // the process see the same environment as before.
    ~ScopedDataHome() { old_ ? setenv("XDG_DATA_HOME", old_->c_str(), 1) : unsetenv("XDG_DATA_HOME"); }
    // A copy would restore the variable a second time, possibly after another scope had set it.
    ScopedDataHome(const ScopedDataHome&) = delete;
    ScopedDataHome& operator=(const ScopedDataHome&) = delete;

private:
    // Empty when the variable was not set; a variable set to an empty string is kept as a value.
    std::optional<std::string> old_;
};

/// The words of `text` with single spaces between them.
std::string words(const std::string& text)
{
    std::istringstream in(text);
    std::string word;
    std::string out;
    while (in >> word)
        out += (out.empty() ? "" : " ") + word;
    return out;
}

TEST(PanelTexts, HelpListsEveryOptionWithItsWholeTextWithinEightyColumns)
{
    const std::string help = panelHelpText();
    EXPECT_THAT(help, StartsWith("usage: tintaro-panel [OPTION]...\n"));
    // `size()` counts bytes, so a character beyond ASCII would use up more than one of the 79.
    std::istringstream lines(help);
    for (std::string line; std::getline(lines, line);)
        EXPECT_LE(line.size(), 79u) << line;

    // The help wraps its descriptions over several lines. Reducing both sides to single spaces
    // lets a whole description be found wherever its lines break.
    const std::string flowing = words(help);
    std::size_t previous = 0;
    for (const PanelOptionText& option : panelOptionTexts()) {
        SCOPED_TRACE(option.name);
        // The search uses the unflowed help because the two leading spaces mark an entry of the
        // list. The space after the usage keeps `--dark` from matching a longer option that begins
        // the same way.
        const std::size_t at = help.find("  " + optionUsage(option) + " ");
        ASSERT_NE(at, std::string::npos);
        EXPECT_GT(at, previous) << "in the table's order";
        previous = at;
        EXPECT_THAT(flowing, HasSubstr(words(std::string(option.description))));
    }
    for (const PanelPlace& place : pickersSearchOrder())
        EXPECT_THAT(help, HasSubstr("  " + place.where + "\n"));
}

TEST(PanelTexts, UsageNamesTheShortFormAndTheValue)
{
    // `'\0'` stands for no short letter and an empty third field for an option without a value.
    const struct {
        PanelOptionText option;
        const char* usage;
    } rows[] = {
        {{"help", 'h', "", "."}, "-h, --help"},
        {{"pickers", '\0', "DIR", "."}, "--pickers DIR"},
        {{"dark", '\0', "", "."}, "--dark"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(optionUsage(row.option), row.usage);
}

TEST(PanelTexts, TheManualPageHoldsEveryOptionAndTheVersion)
{
    // The made-up version shows that the page takes the number from its argument.
    const std::string page = panelManPage("9.9");
    EXPECT_THAT(page, StartsWith(".TH TINTARO\\-PANEL 1 \"\" \"tintaro-panel 9.9\""));
    for (const PanelOptionText& option : panelOptionTexts()) {
        SCOPED_TRACE(option.name);
        // A plain `-` may be set as a hyphen in roff, so the page writes `\-` for the dashes of an
        // option, and the name has to be escaped the same way before it is compared.
        EXPECT_THAT(page, HasSubstr("\\fB\\-\\-" + base::roffEscaped(option.name) + "\\fR"));
        EXPECT_THAT(page, HasSubstr(base::roffEscaped(option.description) + "\n"));
    }
    for (const PanelPlace& place : pickersSearchOrder())
        EXPECT_THAT(page, HasSubstr(".TP\n\\fB" + base::roffEscaped(place.where) + "\\fR\n"));
    for (const char* section : {".SH \"EXIT STATUS\"\n", ".SH FILES\n", ".SH ENVIRONMENT\n", ".SH EXAMPLES\n"})
        EXPECT_THAT(page, HasSubstr(section));
}

TEST(PanelTexts, HelpListsTheFoldersTheSearchGoesThroughInItsOrder)
{
    const std::vector<std::string> places = testsupport::placesListedAfter(panelHelpText(), "Picker bundles:");
    ASSERT_FALSE(places.empty());
    EXPECT_EQ(places.front(), "--pickers DIR");
    // Set before the folders are looked up, and to the same path that is handed to
    // `foldersAsWritten`, so both sides start from one data folder. The destructor puts the old
    // value back even if the test ends early.
    const ScopedDataHome dataHome("/data/home");
    // Two install places, one with a space in its path, show that the listed folders follow the
    // executable instead of being fixed.
    for (const char* executable : {"/usr/bin/tintaro-panel", "/opt/moved here/bin/tintaro-panel"}) {
        SCOPED_TRACE(executable);
        // Whole sequences are compared, so a folder that is missing, added or out of order in the
        // help fails the test.
        EXPECT_EQ(testsupport::foldersAsWritten(places, executable, "/data/home"),
            platform::pickerFolders(std::filesystem::path(executable)));
    }
}

} // namespace
} // namespace tintaro::panel
