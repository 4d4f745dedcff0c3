// The update settings: the build's, unless a host has put others in force
// for its life.

#include "picker/about/UpdateSettings.h"

#include <gtest/gtest.h>

namespace tintaro::about {
namespace {

TEST(UpdateSettings, OthersAreInForceForTheirLifeAndTheBuildsAgainAfter)
{
    // Compares addresses, not contents: with no others in force, both functions return the same
    // object.
    EXPECT_EQ(&updateSettings(), &buildUpdateSettings());
    EXPECT_EQ(buildUpdateSettings().homePageURL, TINTARO_HOME_PAGE_URL);
    EXPECT_EQ(buildUpdateSettings().updateInformationURL, TINTARO_UPDATE_URL);
    {
        UpdateSettingsInForce other({"http://home.example/", "http://home.example/info.plist"});
        EXPECT_EQ(updateSettings().homePageURL, "http://home.example/");
        EXPECT_EQ(updateSettings().updateInformationURL, "http://home.example/info.plist");
        // Replaces the settings while they stay in force, without a moment in which the build's
        // apply.
        other.replace({"http://home.example/", ""});
        EXPECT_EQ(updateSettings().updateInformationURL, "");
    }
    EXPECT_EQ(&updateSettings(), &buildUpdateSettings());
}

TEST(UpdateSettingsDeathTest, TwoInForceAtOnceAreRefusedWithAMessage)
{
    // In this style the child process runs the test program afresh up to the statement, so threads
    // of the parent cannot disturb it.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Both objects exist only in the child, so nothing stays in force here.
    EXPECT_DEATH(
        {
            const UpdateSettingsInForce first({"a", "b"});
            const UpdateSettingsInForce second({"c", "d"});
        },
        "a process has one host at a time");
}

} // namespace
} // namespace tintaro::about
