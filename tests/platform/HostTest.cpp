// The process's host: what it puts in force while it lives, what is in
// force again once it goes, and that a process has one at a time.

#include "platform/Host.h"

#include "platform/Bundle.h"
#include "platform/fetch/UrlFetch.h"
#include "platform/headless/HeadlessBackend.h"
#include "tests/support/LoopbackServer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace tintaro::platform {
namespace {

using testsupport::ClosedPort;
using testsupport::LoopbackServer;
using testsupport::Reply;

// Takes a failure and returns, where the handler in force without a host throws. That difference
// is how the tests tell the two apart.
class RecordingHandler final : public AssertionHandler {
public:
    void handleFailureInMethod(const AssertionFailureReport& report) override { methods.push_back(report.method); }
    std::vector<std::string> methods;
};

AssertionFailureReport reportFor(const char* method)
{
    return {method, nullptr, __FILE__, __LINE__, "a check failed"};
}

/// A host's four pieces of state, each seen as a picker sees it.
class HostState : public ::testing::Test {
protected:
    HostState()
    {
        // A proxy from the environment would take the loopback requests away.
        for (const char* name : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
            ::unsetenv(name);
        // The reply lives on the loopback server, but the tests ask for it at the closed port. It
        // can arrive only if the host's routing is in force.
        server.on("/routed", Reply::body("routed"));
    }

    // The host gets pointers to members of the fixture. They outlive it, because each host is a
    // local of a test body and is gone before the fixture is destroyed.
    HostSetup setup()
    {
        return {.backend = &headless,
            .assertionHandler = &handler,
            .connectTo = {server.connectToEntry(closedHostAndPort())},
            .bundleClasses = {{"HostTestClass", "/nowhere/HostTest.colorPicker"}}};
    }

    std::string closedHostAndPort() const { return "127.0.0.1:" + std::to_string(closed.port()); }

    void expectInForce()
    {
        // Compares against the count so far rather than a fixed number, as this helper runs more
        // than once in a test.
        const std::size_t beeps = headless.beepCount();
        backend().beep();
        EXPECT_EQ(headless.beepCount(), beeps + 1) << "the host's backend is not in force";
        EXPECT_EQ(&AssertionHandler::currentHandler(), &handler);
        EXPECT_EQ(Bundle::forClass("HostTestClass", nullptr)->bundlePath(), "/nowhere/HostTest.colorPicker");
        const auto fetched = fetchURL(closed.url("/routed"));
        // An ASSERT in a helper leaves only the helper, and the calling test goes on. It is needed
        // here because value() has no body to give after a failed fetch.
        ASSERT_TRUE(fetched.ok()) << "the host's routing is not in force";
        EXPECT_EQ(fetched.value(), "routed");
    }

    /// What is in force without a host.
    void expectNoneInForce()
    {
        // The beep goes to whichever backend is in force without a host, so this fixture's own
        // count must stand still.
        const std::size_t beeps = headless.beepCount();
        backend().beep();
        EXPECT_EQ(headless.beepCount(), beeps) << "the host's backend is still in force";
        EXPECT_NE(&AssertionHandler::currentHandler(), &handler);
        // Without a host a failed check throws, so this also shows that the report did not go to
        // the recording handler.
        EXPECT_THROW(AssertionHandler::currentHandler().handleFailureInMethod(reportFor("check")), AssertionFailure);
        EXPECT_TRUE(Bundle::forClass("HostTestClass", nullptr)->bundlePath().empty());
        const auto fetched = fetchURL(closed.url("/routed"));
        ASSERT_FALSE(fetched.ok()) << "the host's routing is still in force";
        EXPECT_EQ(fetched.error(), FetchError::Unreachable);
        EXPECT_FALSE(Host::isAlive());
    }

    LoopbackServer server;
    ClosedPort closed;
    headless::HeadlessBackend headless;
    RecordingHandler handler;
};

TEST_F(HostState, IsInForceWhileTheHostLivesAndGoneWithIt)
{
    // Checked before any host is made, so that the second check after the block means a return to
    // this state.
    expectNoneInForce();
    {
        const Host host(setup());
        EXPECT_TRUE(Host::isAlive());
        EXPECT_EQ(&Host::current(), &host);
        expectInForce();
    }
    expectNoneInForce();
    // The reports made by expectNoneInForce must not have reached this handler.
    EXPECT_TRUE(handler.methods.empty());
}

TEST_F(HostState, ChangesMadeThroughTheHostGoWithIt)
{
    {
        // Starts with a backend only. The other three pieces are set through the living host, to
        // show that they end with it just like those given in the setup.
        Host host({.backend = &headless});
        RecordingHandler other;
        host.useAssertionHandler(&other);
        EXPECT_EQ(&AssertionHandler::currentHandler(), &other);
        // The host must be switched to the fixture's handler while "other" still exists: "other"
        // is declared after the host, so it is destroyed first.
        host.useAssertionHandler(&handler);
        host.routeConnections({server.connectToEntry(closedHostAndPort())});
        host.registerBundle("HostTestClass", "/nowhere/HostTest.colorPicker");
        expectInForce();

        host.registerBundle("HostTestClass", {});
        EXPECT_TRUE(Bundle::forClass("HostTestClass", nullptr)->bundlePath().empty());
        // Registered again so that the check after the block tests the end of the host and not the
        // removal just above.
        host.registerBundle("HostTestClass", "/nowhere/HostTest.colorPicker");
    }
    expectNoneInForce();
}

TEST_F(HostState, AHostMayFollowOnceTheFirstHasGone)
{
    // The host is destroyed at the end of each round, before the next one is made. A host that
    // left its mark as the living one behind would end the second round.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const Host host(setup());
        expectInForce();
    }
    expectNoneInForce();
}

TEST_F(HostState, HandsAModuleItsStateWithTheInterfaceVersionAndSize)
{
    Host host(setup());
    // The version and size travel with the state, so a module can compare them with its own build
    // before it uses the pointers.
    const HostServices services = host.services();
    EXPECT_EQ(services.abiVersion, pickerPluginABIVersion);
    EXPECT_EQ(services.size, sizeof(HostServices));
    EXPECT_TRUE(servicesMatchThisBuild(services));
    EXPECT_EQ(services.backend, &headless);
    EXPECT_EQ(services.assertionHandler, &handler);
    ASSERT_NE(services.connectTo, nullptr);
    EXPECT_EQ(*services.connectTo, std::vector<std::string>{server.connectToEntry(closedHostAndPort())});

    host.routeConnections({});
    // Asks for the services anew after the change. The list is then empty, but the pointer to it
    // is still expected to be there.
    EXPECT_TRUE(host.services().connectTo->empty());
}

TEST(HostDeathTest, ASecondHostWhileOneIsAliveIsRefusedWithAMessage)
{
    // The threadsafe style runs the test program again for the dying statement instead of only
    // forking, so threads of this process don't disturb it.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            const Host first(HostSetup{});
            const Host second(HostSetup{});
        },
        "a second platform::Host was made while one is alive; a process has one host at a time");
}

TEST(HostDeathTest, AskingForTheHostWithoutOneIsRefusedWithAMessage)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The expected message is a regular expression, so the parentheses of current() need escaping.
    EXPECT_DEATH(Host::current(), "platform::Host::current\\(\\) was called with no host alive");
}

} // namespace
} // namespace tintaro::platform
