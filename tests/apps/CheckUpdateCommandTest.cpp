// tintaro check-update against a loopback server standing in for the
// project's web site.

#include "RunTintaro.h"
#include "tests/support/LoopbackServer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace tintaro::testing {
namespace {

using testsupport::Reply;
using ::testing::HasSubstr;
using ::testing::Not;

constexpr const char* informationPath = "/Downloads/Tintaro-Info.plist";

std::string updateInformation(const std::string& version)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
           "\t<key>CFBundleVersion</key>\n\t<string>"
        + version + "</string>\n</dict>\n</plist>\n";
}

class CheckUpdateCommand : public ::testing::Test {
protected:
    Finished checkUpdate(Reply reply, std::vector<std::string> options = {})
    {
        server_.on(informationPath, std::move(reply));
        std::vector<std::string> arguments{"check-update", "--url", server_.url(informationPath)};
        arguments.insert(arguments.end(), options.begin(), options.end());
        return runTintaro(arguments);
    }

    testsupport::LoopbackServer server_;
};

TEST_F(CheckUpdateCommand, OffersANewerVersionAndSaysWhenUpToDate)
{
    // The picker's own version is 1.0; versions compare as numbers.
    const std::pair<std::string, std::string> cases[] = {
        {"2.1", "enabled: yes\ndrawn: yes\ntitle: Get v2.1\ncurrent: v1.0\n"},
        {"2.1b2", "enabled: yes\ndrawn: yes\ntitle: Get v2.1b2\ncurrent: v1.0\n"},
        {"1.10", "enabled: yes\ndrawn: yes\ntitle: Get v1.10\ncurrent: v1.0\n"},
        {"1.0", "enabled: no\ndrawn: yes\ntitle: (up to date)\ncurrent: v1.0\n"},
        {"1.0.1", "enabled: no\ndrawn: yes\ntitle: (up to date)\ncurrent: v1.0\n"},
        {"0.9", "enabled: no\ndrawn: yes\ntitle: (up to date)\ncurrent: v1.0\n"},
        {"nan", "enabled: no\ndrawn: yes\ntitle: (up to date)\ncurrent: v1.0\n"},
    };
    for (const auto& [remote, shown] : cases) {
        SCOPED_TRACE("remote " + remote);
        const Finished finished = checkUpdate(Reply::body(updateInformation(remote), "application/xml"));
        EXPECT_EQ(finished.out, shown);
        EXPECT_EQ(finished.err, "");
        EXPECT_EQ(finished.exitCode, 0);
    }
}

TEST_F(CheckUpdateCommand, HidesTheButtonWhenNothingCanBeCompared)
{
    const std::pair<std::string, Reply> cases[] = {
        {"not found", Reply::status(404)},
        {"no version", Reply::body("<plist version=\"1.0\"><dict><key>Other</key><string>2.0</string></dict></plist>",
                           "application/xml")},
        {"not a property list", Reply::body("<html>moved</html>", "text/html")},
        {"root not a dictionary", Reply::body("<plist version=\"1.0\"><array/></plist>", "application/xml")},
    };
    for (const auto& [what, reply] : cases) {
        SCOPED_TRACE(what);
        const Finished finished = checkUpdate(reply);
        // The check ran, so the exit status is 0 whatever it found.
        EXPECT_EQ(finished.exitCode, 0);
        EXPECT_THAT(finished.out, ::testing::StartsWith("enabled: no\ndrawn: no\ntitle: "));
        // The title is left as the layout gave it.
        EXPECT_THAT(finished.out, Not(HasSubstr("(up to date)")));
        EXPECT_THAT(finished.out, Not(HasSubstr("Get v")));
        EXPECT_THAT(finished.out, ::testing::EndsWith("\ncurrent: v1.0\n"));
    }
}

TEST_F(CheckUpdateCommand, AnUnreachableServerHidesTheButton)
{
    testsupport::ClosedPort closed;
    const Finished finished = runTintaro({"check-update", "--url", closed.url(informationPath)});
    EXPECT_EQ(finished.exitCode, 0);
    EXPECT_THAT(finished.out, ::testing::StartsWith("enabled: no\ndrawn: no\n"));
}

TEST_F(CheckUpdateCommand, FetchesTheGivenAddress)
{
    const Finished finished = checkUpdate(Reply::body(updateInformation("2.0"), "application/xml"));
    ASSERT_EQ(server_.requestCount(), 1u);
    EXPECT_EQ(server_.requests().front().target, informationPath);
    EXPECT_EQ(finished.exitCode, 0);
}

TEST_F(CheckUpdateCommand, WritesJson)
{
    const Finished finished = checkUpdate(Reply::body(updateInformation("2.1"), "application/xml"), {"--json"});
    EXPECT_EQ(finished.out, "{\"enabled\":true,\"drawn\":true,\"title\":\"Get v2.1\",\"current\":\"v1.0\"}\n");
    EXPECT_EQ(finished.exitCode, 0);
}

} // namespace
} // namespace tintaro::testing
