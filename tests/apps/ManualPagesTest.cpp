// The manual pages as they are built and installed (gzipped): man renders
// them without a warning from groff, they have the sections a user looks
// for, and they list every option the programs' own help lists.

#include "RunTintaro.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <unistd.h>

namespace tintaro::testing {
namespace {

using ::testing::HasSubstr;

// One row holds what both tests need for one program, so a further program is covered by adding a
// row in builtPages() and nothing else.
struct ProgramAndPage {
    std::string name;
    std::filesystem::path program;
    std::filesystem::path page;
    // Each inner list is a complete command line, run on its own. None may be empty, because the
    // failure message takes its front().
    std::vector<std::vector<std::string>> helps;  // the arguments that print help
    std::vector<std::string> variables;           // the environment it reads
};

// The panel's row is there only when the build defines TINTARO_PANEL_PROGRAM, so a build without
// the panel still tests the command line tool's page.
std::vector<ProgramAndPage> builtPages()
{
    std::vector<ProgramAndPage> pages = {{"tintaro", TINTARO_CLI_PATH, TINTARO_CLI_MAN_PAGE,
        {{"--help"}, {"name", "--help"}, {"complete", "--help"}, {"check-table", "--help"},
            {"check-update", "--help"}, {"about", "--help"}},
        {"TINTARO_TABLE", "XDG_DATA_HOME", "NO_COLOR"}}};
#ifdef TINTARO_PANEL_PROGRAM
    pages.push_back({"tintaro-panel", TINTARO_PANEL_PROGRAM, TINTARO_PANEL_MAN_PAGE, {{"--help"}},
        {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM",
            "DBUS_SESSION_BUS_ADDRESS"}});
#endif
    return pages;
}

/// The long options a help text names: "--json", "--table".
std::set<std::string> longOptions(const std::string& help)
{
    // The match stops at the first character outside lower-case letters, digits and dashes:
    // "--color=never" yields "--color". Short options such as "-j" are not collected, and the set
    // merges repeats.
    static const std::regex option("--[a-z][a-z0-9-]*");
    std::set<std::string> found;
    for (auto match = std::sregex_iterator(help.begin(), help.end(), option); match != std::sregex_iterator(); ++match)
        found.insert(match->str());
    return found;
}

class ManualPages : public ::testing::Test {
protected:
    void SetUp() override
    {
        // GTEST_SKIP in SetUp keeps the test body from running, so a machine without man reports a
        // skip and not a failure.
        if (::access("/usr/bin/man", X_OK) != 0)
            GTEST_SKIP() << "man is not installed: the manual pages are not rendered";
    }

    static Finished render(const std::filesystem::path& page)
    {
        // With -l man takes a file path instead of searching for an installed page. The fixed
        // width and cat as pager make the text independent of the user's terminal and settings.
        return runTintaroWith({"-l", page.string()}, {{"MANWIDTH", "80"}, {"MANPAGER", "cat"}, {"PAGER", "cat"}},
            {}, "/usr/bin/man");
    }
};

TEST_F(ManualPages, ListEveryOptionTheHelpLists)
{
    for (const ProgramAndPage& program : builtPages()) {
        SCOPED_TRACE(program.name);
        const Finished shown = render(program.page);
        ASSERT_EQ(shown.exitCode, 0) << shown.err;
        std::set<std::string> listed;
        for (const auto& arguments : program.helps) {
            const Finished help = runTintaro(arguments, {}, program.program);
            ASSERT_EQ(help.exitCode, 0) << help.err;
            for (const std::string& option : longOptions(help.out)) {
                EXPECT_THAT(shown.out, HasSubstr(option)) << "from the help of " << arguments.front();
                listed.insert(option);
            }
        }
        // Without this floor the test would pass emptily if the pattern matched nothing. It counts
        // distinct options over all of the program's help texts.
        EXPECT_GE(listed.size(), 5u) << "the help's options were found";
    }
}

TEST_F(ManualPages, HaveTheSectionsAndVersionAndNoGroffWarnings)
{
    for (const ProgramAndPage& program : builtPages()) {
        SCOPED_TRACE(program.name);
        const Finished shown = render(program.page);
        ASSERT_EQ(shown.exitCode, 0) << shown.err;
        // The line feeds on both sides demand a heading alone on its line and unindented, so the
        // same word within running text does not count.
        for (const char* section : {"\nNAME\n", "\nSYNOPSIS\n", "\nDESCRIPTION\n", "\nEXIT STATUS\n", "\nFILES\n",
                 "\nENVIRONMENT\n", "\nEXAMPLES\n"})
            EXPECT_THAT(shown.out, HasSubstr(section));
        EXPECT_THAT(shown.out, HasSubstr(program.name + " " TINTARO_VERSION));
        EXPECT_THAT(shown.out, HasSubstr("tintaro/pickers"));
        // Searching from the heading on leaves out a variable named earlier in the page. If the
        // heading is missing, the position is npos and the lookups below fail too.
        const std::size_t environment = shown.out.find("\nENVIRONMENT\n");
        for (const std::string& variable : program.variables)
            EXPECT_NE(shown.out.find(variable, environment), std::string::npos) << variable;

        // A second run is needed because render() does not ask for warnings. They go to standard
        // error and leave the exit code at 0, so the empty error text is the real check.
        const Finished checked = runTintaroWith({"--warnings", "-E", "UTF-8", "-l", program.page.string()},
            {{"MANROFFSEQ", ""}, {"MANWIDTH", "80"}, {"MANPAGER", "cat"}, {"PAGER", "cat"}}, {}, "/usr/bin/man");
        EXPECT_EQ(checked.exitCode, 0);
        EXPECT_EQ(checked.err, "") << "groff's warnings";

        // lexgrog reads the NAME section as the whatis index does; where it is not installed, this
        // part is passed over.
        if (::access("/usr/bin/lexgrog", X_OK) == 0) {
            const Finished whatis = runTintaro({program.page.string()}, {}, "/usr/bin/lexgrog");
            EXPECT_EQ(whatis.exitCode, 0) << whatis.out << whatis.err;
            EXPECT_THAT(whatis.out, HasSubstr(": \"" + program.name + " - "));
        }
    }
}

} // namespace
} // namespace tintaro::testing
