// `tintaro --help` lists where the colour table comes from: the folders it
// names are the ones the bundle is looked for in, in their order.

#include "apps/cli/Commands.h"
#include "platform/PickerFolders.h"
#include "tests/support/HelpFolders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tintaro::cli {
namespace {

TEST(BundleSearchText, HelpListsTheFoldersTheBundleIsLookedForInTheirOrder)
{
    const std::vector<std::string> places = testsupport::placesListedAfter(overviewHelp(), "The colour table:");
    ASSERT_GE(places.size(), 3u);
    EXPECT_EQ(places[0], "--table FILE");
    EXPECT_EQ(places[1], "$TINTARO_TABLE");

    std::optional<std::string> oldDataHome;
    if (const char* old = std::getenv("XDG_DATA_HOME"))
        oldDataHome = old;
    setenv("XDG_DATA_HOME", "/data/home", 1);
    for (const char* executable : {"/usr/bin/tintaro", "/opt/moved here/bin/tintaro"}) {
        SCOPED_TRACE(executable);
        EXPECT_EQ(testsupport::foldersAsWritten(places, executable, "/data/home", "/Tintaro.colorPicker"),
            platform::pickerFolders(std::filesystem::path(executable)));
    }
    oldDataHome ? setenv("XDG_DATA_HOME", oldDataHome->c_str(), 1) : unsetenv("XDG_DATA_HOME");
}

} // namespace
} // namespace tintaro::cli
