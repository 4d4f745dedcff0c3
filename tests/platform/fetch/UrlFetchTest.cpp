/*
 * Runs the fetch against servers on the loopback interface and checks what each kind of answer
 * turns into: the body, or one particular error. A test sets up replies by path, fetches a URL and
 * looks at the result, and at the requests the server saw where their number or headers matter.
 * The limits on size, redirects and time are tried on both sides, some with small values of their
 * own and some with the defaults. The connect-to list outlasts a single fetch, so the fixture
 * clears it after each test.
 */
#include "platform/fetch/UrlFetch.h"
#include "platform/fetch/FetchRouting.h"

#include "tests/support/LoopbackServer.h"
#include "tests/support/SelfSignedTlsServer.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include <string>
#include <vector>

namespace tintaro::platform {
namespace {

using testsupport::ClosedPort;
using testsupport::LoopbackServer;
using testsupport::Reply;

// The switch has no default, so a compiler can warn when an error is added without a name here.
// The last return is for a value outside the enumeration.
const char* describe(FetchError error)
{
    switch (error) {
    case FetchError::BadURL: return "BadURL";
    case FetchError::HostNotFound: return "HostNotFound";
    case FetchError::Unreachable: return "Unreachable";
    case FetchError::TimedOut: return "TimedOut";
    case FetchError::HTTPStatus: return "HTTPStatus";
    case FetchError::TooLarge: return "TooLarge";
    case FetchError::Refused: return "Refused";
    case FetchError::TooManyRedirects: return "TooManyRedirects";
    case FetchError::NotHTTP: return "NotHTTP";
    case FetchError::Untrusted: return "Untrusted";
    case FetchError::Failed: return "Failed";
    }
    return "?";
}

// Either the body or the error, printable in a failure message.
std::string describe(const FetchFailure& failure)
{
    return std::string(describe(failure.error)) + " (status " + std::to_string(failure.httpStatus) + ")";
}

// A body is given by its size only, which keeps a large one out of the failure message.
std::string describe(const base::Result<std::string, FetchFailure>& result)
{
    return result ? "body of " + std::to_string(result->size()) + " bytes" : describe(result.error());
}

// Evaluates its first argument once, so a fetch written in place sends one request; the reference
// keeps its temporary result alive until the end of the block. The assertion returns from the
// calling function, which must therefore return void, and in a loop it ends the whole test and not
// just the round.
#define EXPECT_FETCH_ERROR(result, expected)                                                                 \
    do {                                                                                                    \
        const auto& fetched_ = (result);                                                                    \
        ASSERT_FALSE(fetched_.ok()) << describe(fetched_);                                                  \
        EXPECT_EQ(fetched_.error(), (expected)) << describe(fetched_.error());                              \
    } while (false)

class UrlFetchTest : public testing::Test {
protected:
    void SetUp() override
    {
        // A proxy from the environment would take the loopback requests away.
        for (const char* name : {"http_proxy", "https_proxy", "all_proxy", "ALL_PROXY", "HTTPS_PROXY"})
            ::unsetenv(name);
    }
    // Without this, a route set by one test would redirect the fetches of the next.
    void TearDown() override { setConnectTo({}); }

    // Each test gets a fixture of its own, so the replies and the count of requests start out
    // empty.
    LoopbackServer server;
};

TEST_F(UrlFetchTest, GivesTheBodyOfA200)
{
    const std::string plist = "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict/></plist>";
    server.on("/Downloads/Tintaro-Info.plist", Reply::body(plist, "application/xml"));

    const auto fetched = fetchURL(server.url("/Downloads/Tintaro-Info.plist"));
    ASSERT_TRUE(fetched.ok()) << describe(fetched);
    EXPECT_EQ(fetched.value(), plist);
    ASSERT_EQ(server.requestCount(), 1u);
    EXPECT_EQ(server.requests()[0].method, "GET");
}

TEST_F(UrlFetchTest, AcceptsAnyTwoHundredStatusAndAnEmptyBody)
{
    // A 204 has no body, and the result is a success with an empty text rather than an error.
    server.on("/empty", Reply::status(204));
    const auto fetched = fetchURL(server.url("/empty"));
    ASSERT_TRUE(fetched.ok()) << describe(fetched);
    EXPECT_EQ(fetched.value(), "");
}

TEST_F(UrlFetchTest, AnyOtherStatusIsAnHTTPStatusError)
{
    server.on("/missing", Reply::status(404));
    server.on("/broken", Reply::body("oops", "text/plain", 500));
    server.on("/forbidden", Reply::body("no", "text/plain", 403));
    server.on("/nowhere", Reply::status(302)); // a redirect without a Location
    // This body of 1,048,576 bytes is also past the default cap, yet the status is what gets
    // reported, not TooLarge.
    server.on("/big-error", Reply::body(std::string(1 << 20, 'e'), "text/plain", 404));
    // The last path was not set up on the server, which answers 404 by itself.
    const std::pair<const char*, long> cases[] = {
        {"/missing", 404}, {"/broken", 500}, {"/forbidden", 403}, {"/nowhere", 302}, {"/big-error", 404}, {"/unknown", 404}};
    for (const auto& [path, status] : cases) {
        SCOPED_TRACE(path);
        const auto fetched = fetchURL(server.url(path));
        EXPECT_FETCH_ERROR(fetched, FetchError::HTTPStatus);
        if (!fetched) {
            EXPECT_EQ(fetched.error().httpStatus, status);
        }
    }
}

TEST_F(UrlFetchTest, AHostWithoutAnAddressIsNotFound)
{
    // .invalid never resolves; a resolver that does not answer in time
    // leaves nothing to test here.
    const auto fetched = fetchURL("http://tintaro-nowhere.invalid/x");
    ASSERT_FALSE(fetched.ok());
    if (fetched.error() == FetchError::TimedOut)
        GTEST_SKIP() << "the resolver did not answer within the time limit";
    EXPECT_EQ(fetched.error(), FetchError::HostNotFound) << describe(fetched.error());
}

// The cap holds on a declared Content-Length and on chunked bodies, which
// declare nothing.
TEST_F(UrlFetchTest, TakesABodyUpToMaxBytesAndRefusesOneByteMore)
{
    // A cap of its own keeps the bodies small: 5000 bytes are taken and 5001 are refused, so the
    // cap itself is still allowed.
    FetchLimits limits;
    limits.maxBytes = 5000;
    const std::string atCap(limits.maxBytes, 'a');
    const std::string overCap(limits.maxBytes + 1, 'a');
    server.on("/at", Reply::body(atCap));
    server.on("/over", Reply::body(overCap));
    server.on("/chunked-at", Reply::chunked(atCap));
    server.on("/chunked-over", Reply::chunked(overCap));

    for (const char* path : {"/at", "/chunked-at"}) {
        SCOPED_TRACE(path);
        const auto fetched = fetchURL(server.url(path), limits);
        ASSERT_TRUE(fetched.ok()) << describe(fetched);
        EXPECT_EQ(fetched.value(), atCap);
    }
    for (const char* path : {"/over", "/chunked-over"}) {
        SCOPED_TRACE(path);
        EXPECT_FETCH_ERROR(fetchURL(server.url(path), limits), FetchError::TooLarge);
    }
}

TEST_F(UrlFetchTest, StopsAnEndlessBodyAtTheCap)
{
    // No length is declared and no end is sent, so only a count of the bytes as they arrive can
    // stop this fetch.
    server.on("/endless", Reply::endlessChunked());
    EXPECT_FETCH_ERROR(fetchURL(server.url("/endless")), FetchError::TooLarge);
}

// Nothing is inflated, and none is asked for: the bomb stays compressed
// bytes and its compressed stream alone runs past the cap.
TEST_F(UrlFetchTest, AGzipBombStopsAtTheCapUninflated)
{
    server.on("/bomb", Reply::gzipBomb());
    EXPECT_FETCH_ERROR(fetchURL(server.url("/bomb")), FetchError::TooLarge);
    ASSERT_EQ(server.requestCount(), 1u);
    // Without this header the server is not told that a compressed answer is welcome.
    EXPECT_EQ(server.requests()[0].head.find("Accept-Encoding"), std::string::npos) << server.requests()[0].head;
}

TEST_F(UrlFetchTest, FollowsRedirectsUpToMaxRedirects)
{
    // Three redirects lead to the body, by relative and absolute targets and with different
    // statuses. A limit of 3 reaches "/final", while a limit of 2 follows the first two and stops
    // at the answer of "/hop3".
    server.on("/hop1", Reply::redirect("/hop2"));
    server.on("/hop2", Reply::redirect(server.url("/hop3"), 301));
    server.on("/hop3", Reply::redirect("/final", 307));
    server.on("/final", Reply::body("arrived"));

    FetchLimits limits;
    limits.maxRedirects = 3;
    const auto fetched = fetchURL(server.url("/hop1"), limits);
    ASSERT_TRUE(fetched.ok()) << describe(fetched);
    EXPECT_EQ(fetched.value(), "arrived");

    limits.maxRedirects = 2;
    EXPECT_FETCH_ERROR(fetchURL(server.url("/hop1"), limits), FetchError::TooManyRedirects);
}

TEST_F(UrlFetchTest, RefusesARedirectLoop)
{
    server.on("/loop", Reply::redirectLoop());
    EXPECT_FETCH_ERROR(fetchURL(server.url("/loop")), FetchError::TooManyRedirects);
    // The first request and maxRedirects more, then it gives up.
    EXPECT_EQ(server.requestCount(), 1u + static_cast<std::size_t>(FetchLimits{}.maxRedirects));
}

TEST_F(UrlFetchTest, RefusesRedirectsToOtherProtocols)
{
    // The first URL is a good one here, so the error is Refused. The same schemes given to
    // fetchURL directly are a BadURL.
    server.on("/file", Reply::redirect("file:///etc/passwd"));
    server.on("/ftp", Reply::redirect("ftp://127.0.0.1/"));
    for (const char* path : {"/file", "/ftp"}) {
        SCOPED_TRACE(path);
        EXPECT_FETCH_ERROR(fetchURL(server.url(path)), FetchError::Refused);
    }
}

// An answer without a status line is HTTP/0.9, which is never taken, even
// when its bytes would make a good body.
TEST_F(UrlFetchTest, AnAnswerWithoutAStatusLineIsNotHTTP)
{
    server.on("/old", Reply::raw("<plist version=\"1.0\"><dict/></plist>"));
    EXPECT_FETCH_ERROR(fetchURL(server.url("/old")), FetchError::NotHTTP);
}

TEST(UrlFetchOverTls, AServerWithASelfSignedCertificateIsNotTrusted)
{
    // The connection itself succeeds, so the error comes from checking the certificate and differs
    // from that of a closed port.
    const testsupport::SelfSignedTlsServer server;
    EXPECT_FETCH_ERROR(fetchURL(server.url("/Tintaro-Info.plist")), FetchError::Untrusted);
}

// The two slow ones run under the default limits, which are what the
// version check uses.
TEST_F(UrlFetchTest, GivesUpOnAServerThatNeverAnswers)
{
    server.on("/silent", Reply::neverAnswer());
    EXPECT_FETCH_ERROR(fetchURL(server.url("/silent")), FetchError::TimedOut);
}

TEST_F(UrlFetchTest, GivesUpOnATrickle)
{
    // Bytes keep coming, so a limit on silence alone would not end this. The 100 bytes take longer
    // than the whole fetch may last.
    server.on("/trickle", Reply::trickle(std::string(100, 't')));
    EXPECT_FETCH_ERROR(fetchURL(server.url("/trickle")), FetchError::TimedOut);
}

// Slow is not stalled: only the overall limit decides.
TEST_F(UrlFetchTest, TakesASlowAnswerThatIsWholeWithinTheOverallLimit)
{
    server.on("/late", Reply::afterDelay(1500, "late but whole"));
    // Two bytes at the same pace as in the test above fit within the limit, so the pace alone is
    // no reason to give up.
    server.on("/slow", Reply::trickle("ab"));
    const struct {
        const char* path;
        const char* body;
    } rows[] = {{"/late", "late but whole"}, {"/slow", "ab"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.path);
        const auto fetched = fetchURL(server.url(row.path));
        ASSERT_TRUE(fetched.ok()) << describe(fetched);
        EXPECT_EQ(fetched.value(), row.body);
    }
}

TEST_F(UrlFetchTest, AResetInTheBodyIsAFailure)
{
    // The 20,000 bytes are below the default cap, so the size cannot be the cause. The part that
    // did arrive is dropped, not returned as a body.
    server.on("/reset", Reply::resetMidBody(std::string(20000, 'r')));
    EXPECT_FETCH_ERROR(fetchURL(server.url("/reset")), FetchError::Failed);
}

TEST_F(UrlFetchTest, ARefusedConnectionIsUnreachableOverHttpAndHttps)
{
    const ClosedPort closed;
    // The scheme is accepted in capitals too. With https the connection fails before any
    // certificate is exchanged, so the error is the same as with http.
    for (const char* scheme : {"http", "https", "HTTP"}) {
        SCOPED_TRACE(scheme);
        EXPECT_FETCH_ERROR(fetchURL(closed.url("/x", scheme)), FetchError::Unreachable);
    }
}

TEST_F(UrlFetchTest, RefusesEverythingButHttpAndHttpsURLs)
{
    // A URL must start with the scheme and both slashes, so a leading blank or a single slash is
    // enough to reject it. In the last one the port is above 65535, the highest there is.
    for (const std::string url : {"file:///etc/passwd", "ftp://127.0.0.1/x", "gopher://127.0.0.1/", "", "/etc/passwd",
             "127.0.0.1/x", "httpx://127.0.0.1/", "http:/127.0.0.1/", " http://127.0.0.1/",
             // http, but no URL libcurl can parse
             "http://", "http://[::1", "http://127.0.0.1:99999/"}) {
        SCOPED_TRACE(url);
        EXPECT_FETCH_ERROR(fetchURL(url), FetchError::BadURL);
    }
    SCOPED_TRACE("embedded NUL");
    const char withNul[] = "http://127.0.0.1/\0file:///etc/passwd";
    EXPECT_FETCH_ERROR(fetchURL(std::string(withNul, sizeof withNul - 1)), FetchError::BadURL);
}

// A connect-to entry sends a named host's connections to the loopback
// server, which sees the name it was asked for; clearing the list ends it.
TEST_F(UrlFetchTest, ConnectToRoutesAHostToTheLoopbackServer)
{
    server.on("/Downloads/Tintaro-Info.plist", Reply::body("routed"));
    // The entry names port 80 because that is the default for http, and the URL below gives no
    // port.
    setConnectTo({server.connectToEntry("tintaro.example.org:80")});

    const auto fetched = fetchURL("http://tintaro.example.org/Downloads/Tintaro-Info.plist");
    ASSERT_TRUE(fetched.ok()) << describe(fetched);
    EXPECT_EQ(fetched.value(), "routed");
    ASSERT_EQ(server.requestCount(), 1u);
    // The route changes only where the connection goes; the request still carries the name from
    // the URL.
    EXPECT_NE(server.requests()[0].head.find("Host: tintaro.example.org"), std::string::npos)
        << server.requests()[0].head;
}

TEST_F(UrlFetchTest, ClearingConnectToConnectsDirectlyAgain)
{
    server.on("/x", Reply::body("routed"));
    const ClosedPort closed;
    const std::string closedHostAndPort = "127.0.0.1:" + std::to_string(closed.port());

    // The same URL is fetched with and without the route. The first success shows that the route
    // worked, so the later failure can only come from clearing it.
    setConnectTo({server.connectToEntry(closedHostAndPort)});
    const auto routed = fetchURL(closed.url("/x"));
    ASSERT_TRUE(routed.ok()) << describe(routed);
    EXPECT_EQ(routed.value(), "routed");

    setConnectTo({});
    EXPECT_FETCH_ERROR(fetchURL(closed.url("/x")), FetchError::Unreachable);
}

} // namespace
} // namespace tintaro::platform
