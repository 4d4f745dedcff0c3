// tintaro check-update against a loopback server standing in for the
// project's web site.

#include "RunTintaro.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/SelfSignedTlsServer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace tintaro::testing {
namespace {

using testsupport::Reply;
using ::testing::HasSubstr;
using ::testing::Not;

constexpr const char* informationPath = "/Downloads/Tintaro-Info.plist";

// The version goes in as it is, without XML escaping, so a test can send raw control bytes or
// broken UTF-8, but a < or & would change the document itself.
std::string updateInformation(const std::string& version)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
           "\t<key>CFBundleVersion</key>\n\t<string>"
        + version + "</string>\n</dict>\n</plist>\n";
}

// Each test gets a fixture of its own and with it a new server, so the requests counted in one
// test do not include those of another.
class CheckUpdateCommand : public ::testing::Test {
protected:
    // Sets the server's reply first and then runs the tool to its end, so the answer is in place
    // when the request comes. Tests call this several times for the same path and expect the
    // latest reply to be served. The reply is taken by value, so a caller can pass the same one
    // again.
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
    // "1.10" is offered because it is 1.1 as a number, while "1.0.1" counts as no newer than 1.0.
    // "2.1b2" is offered too, and the title shows its whole text, not just the number. "nan" must
    // not pass for a newer version.
    for (const auto& [remote, shown] : cases) {
        SCOPED_TRACE("remote " + remote);
        const Finished finished = checkUpdate(Reply::body(updateInformation(remote), "application/xml"));
        EXPECT_EQ(finished.out, shown);
        EXPECT_EQ(finished.err, "");
        EXPECT_EQ(finished.exitCode, 0);
    }
}

TEST_F(CheckUpdateCommand, SaysWhyTheCheckCouldNotAnswerAndExitsWithOne)
{
    // The refused versions would mislead on a terminal: a right-to-left override, a zero-width
    // space, and an escape sequence that sets the window title. The first is split after \xae
    // because the 0 that follows would be read as part of the hex escape. The 65 digits form a
    // valid number and fail on length alone. A redirect must not lead from the web to a local
    // file.
    const std::pair<std::string, Reply> cases[] = {
        {"HTTP status 404", Reply::status(404)},
        {"HTTP status 500", Reply::body("oops", "text/plain", 500)},
        {"the answer has no CFBundleVersion",
            Reply::body("<plist version=\"1.0\"><dict><key>Other</key><string>2.0</string></dict></plist>",
                "application/xml")},
        {"the answer's CFBundleVersion is not a text",
            Reply::body("<plist version=\"1.0\"><dict><key>CFBundleVersion</key><integer>2</integer></dict></plist>",
                "application/xml")},
        {"the answer's CFBundleVersion is too long or holds control or invisible characters",
            Reply::body(updateInformation("2.0\xe2\x80\xae" "0.1"), "application/xml")},
        {"the answer's CFBundleVersion is too long or holds control or invisible characters",
            Reply::body(updateInformation("2.0\xe2\x80\x8b"), "application/xml")},
        // An answer without a status line (HTTP/0.9), however good its body.
        {"the answer is not HTTP (no HTTP/1.0 or later status line)", Reply::raw(updateInformation("2.0"))},
        {"refused: a redirect to a protocol other than http and https", Reply::redirect("file:///etc/passwd")},
        {"refused: too many redirects", Reply::redirectLoop()},
        {"the answer's CFBundleVersion is too long or holds control or invisible characters",
            Reply::body(updateInformation("2.0\x1b]0;owned\x07"), "application/xml")},
        {"the answer's CFBundleVersion is too long or holds control or invisible characters",
            Reply::body(updateInformation(std::string(65, '9')), "application/xml")},
        {"the answer is not a property list", Reply::body("<html>moved</html>", "text/html")},
        {"the answer's root is not a dictionary", Reply::body("<plist version=\"1.0\"><array/></plist>", "application/xml")},
    };
    for (const auto& [reason, reply] : cases) {
        SCOPED_TRACE(reason);
        // A copy of the reply is served, because the JSON run below needs the same one again.
        const Finished finished = checkUpdate(reply);
        EXPECT_EQ(finished.exitCode, 1);
        EXPECT_EQ(finished.err, "tintaro: the update check could not answer: " + reason + "\n");
        // The state is printed all the same: the title left as the layout gave it.
        EXPECT_THAT(finished.out, ::testing::StartsWith("enabled: no\ndrawn: no\ntitle: "));
        EXPECT_THAT(finished.out, Not(HasSubstr("(up to date)")));
        EXPECT_THAT(finished.out, Not(HasSubstr("Get v")));
        EXPECT_THAT(finished.out, ::testing::EndsWith("\ncurrent: v1.0\n"));

        const Finished json = checkUpdate(reply, {"--json"});
        EXPECT_EQ(json.exitCode, 1);
        EXPECT_THAT(json.out, ::testing::StartsWith("{\"enabled\":false,\"drawn\":false,"));
        // The reason is put into the JSON as it stands, so a row's reason must not hold a double
        // quote or a backslash. "error" comes last, after the state that is printed in any case.
        EXPECT_THAT(json.out, ::testing::EndsWith(",\"current\":\"v1.0\",\"error\":\"" + reason + "\"}\n"));
    }
}

TEST_F(CheckUpdateCommand, TellsNoNetworkFromNoNameFromNoAnswer)
{
    // Four failures that must stay distinguishable, each with its own text: a connection that
    // cannot be made, a server that accepts but does not reply, a certificate that no authority
    // vouches for, and a name that does not resolve.
    testsupport::ClosedPort closed;
    Finished finished = runTintaro({"check-update", "--url", closed.url(informationPath)});
    EXPECT_EQ(finished.exitCode, 1);
    EXPECT_EQ(finished.err, "tintaro: the update check could not answer: no network: the server could not be reached\n");
    EXPECT_THAT(finished.out, ::testing::StartsWith("enabled: no\ndrawn: no\n"));

    // Nothing on the server's side ends this run. The tool's own time limit has to.
    finished = checkUpdate(Reply::neverAnswer());
    EXPECT_EQ(finished.exitCode, 1);
    EXPECT_EQ(finished.err, "tintaro: the update check could not answer: timed out\n");

    const testsupport::SelfSignedTlsServer untrusted;
    finished = runTintaro({"check-update", "--url", untrusted.url(informationPath)});
    EXPECT_EQ(finished.exitCode, 1);
    EXPECT_EQ(finished.err, "tintaro: the update check could not answer: the server's certificate is not trusted\n");

    // The top-level domain .invalid is reserved and has no names in it, so this lookup fails
    // wherever the test runs.
    finished = runTintaro({"check-update", "--json", "--url", "http://tintaro-nowhere.invalid/x.plist"});
    EXPECT_EQ(finished.exitCode, 1);
    // A resolver that stays silent runs into the time limit instead of saying that the name is
    // unknown. Skipping leaves the test at once, which is why this case stands last, after the
    // others have been checked.
    if (finished.err.find("timed out") != std::string::npos)
        GTEST_SKIP() << "the resolver did not answer within the time limit";
    EXPECT_EQ(finished.err,
        "tintaro: the update check could not answer: the server's name could not be resolved (DNS)\n");
    EXPECT_THAT(finished.out, HasSubstr(",\"error\":\"the server's name could not be resolved (DNS)\"}"));
}

TEST_F(CheckUpdateCommand, AnAddressThatIsNoHttpURLIsAUsageErrorThatStillPrintsTheState)
{
    // Other schemes, a missing host, no scheme at all, and a space or line feed inside an
    // otherwise good address. Exit code 2 marks them as wrong usage, unlike the 1 of a check that
    // was made and failed.
    for (const char* url : {"ftp://example.org/x.plist", "file:///etc/passwd", "http://", "http:///x", "example.org",
             "http://exa mple.org/", "http://example.org/\n"}) {
        SCOPED_TRACE(url);
        const Finished finished = runTintaro({"check-update", "--json", "--url", url});
        EXPECT_EQ(finished.exitCode, 2);
        EXPECT_THAT(finished.err, HasSubstr("tintaro: --url needs an http or https URL with a host"));
        EXPECT_THAT(finished.out, HasSubstr("\"drawn\":false"));
        EXPECT_THAT(finished.out, HasSubstr("\"error\":\"--url needs an http or https URL with a host"));
    }
    EXPECT_EQ(server_.requestCount(), 0u);
}

TEST_F(CheckUpdateCommand, ShowsNetworkTextsEscaped)
{
    // The C++ literal holds 2, one backslash and 1. The backslash comes out doubled, so that one
    // sent by the server cannot be taken for the start of an escape the tool wrote.
    const Finished finished = checkUpdate(Reply::body(updateInformation("2\\1"), "application/xml"));
    EXPECT_EQ(finished.out, "enabled: yes\ndrawn: yes\ntitle: Get v2\\\\1\ncurrent: v1.0\n");
    EXPECT_EQ(finished.exitCode, 0);
}

TEST_F(CheckUpdateCommand, FetchesTheGivenAddress)
{
    const Finished finished = checkUpdate(Reply::body(updateInformation("2.0"), "application/xml"));
    // Exactly one request also rules out a retry or a second fetch. The test stops here otherwise,
    // since front() on an empty list is undefined.
    ASSERT_EQ(server_.requestCount(), 1u);
    EXPECT_EQ(server_.requests().front().target, informationPath);
    EXPECT_EQ(finished.exitCode, 0);
}

TEST_F(CheckUpdateCommand, WritesJson)
{
    const Finished finished = checkUpdate(Reply::body(updateInformation("2.1"), "application/xml"), {"--json"});
    // The whole object is compared, so a check that succeeds must not carry an "error" key.
    EXPECT_EQ(finished.out, "{\"enabled\":true,\"drawn\":true,\"title\":\"Get v2.1\",\"current\":\"v1.0\"}\n");
    EXPECT_EQ(finished.exitCode, 0);
}

} // namespace
} // namespace tintaro::testing
