// The process's host: what it puts in force while it lives, what is in
// force again once it goes, and that a process has one at a time.

#include "platform/Host.h"

#include "platform/Bundle.h"
#include "platform/fetch/UrlFetch.h"
#include "platform/headless/HeadlessBackend.h"
#include "tests/support/LoopbackServer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <unistd.h>
#include <memory>
#include <string>
#include <vector>

namespace tintaro::platform {
namespace {

namespace fs = std::filesystem;

using testsupport::ClosedPort;
using testsupport::LoopbackServer;
using testsupport::Reply;

// Notes the method and returns, where the handler in force without a host throws. The tests
// recognise it by its address and use the list to see that no failure reached it.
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
        // The path is served here but asked for at the closed port, so a body can only come back
        // when the host's routing is in force.
        server.on("/routed", Reply::body("routed"));
    }

    // The host gets plain pointers to the fixture's members. These outlive a host made in a test's
    // body, which is gone before the fixture is destroyed.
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
        // The count adds up over the whole test, so each check compares it with the value just
        // before its own beep.
        const std::size_t beeps = headless.beepCount();
        backend().beep();
        EXPECT_EQ(headless.beepCount(), beeps + 1) << "the host's backend is not in force";
        EXPECT_EQ(&AssertionHandler::currentHandler(), &handler);
        // The folder need not exist, as only the registered path is compared. No address is given,
        // so the answer has to come from the class name.
        EXPECT_EQ(Bundle::forClass("HostTestClass", nullptr)->bundlePath(), "/nowhere/HostTest.colorPicker");
        // Nothing listens on the closed port. A direct connection would end in Unreachable, as
        // expectNoneInForce checks with the same URL.
        const auto fetched = fetchURL(closed.url("/routed"));
        ASSERT_TRUE(fetched.ok()) << "the host's routing is not in force";
        EXPECT_EQ(fetched.value(), "routed");
    }

    /// What is in force without a host.
    void expectNoneInForce()
    {
        const std::size_t beeps = headless.beepCount();
        // There is a backend even without a host, so the call is valid; it just must not reach
        // this one.
        backend().beep();
        EXPECT_EQ(headless.beepCount(), beeps) << "the host's backend is still in force";
        EXPECT_NE(&AssertionHandler::currentHandler(), &handler);
        EXPECT_THROW(AssertionHandler::currentHandler().handleFailureInMethod(reportFor("check")), AssertionFailure);
        EXPECT_TRUE(Bundle::forClass("HostTestClass", nullptr)->bundlePath().empty());
        const auto fetched = fetchURL(closed.url("/routed"));
        ASSERT_FALSE(fetched.ok()) << "the host's routing is still in force";
        EXPECT_EQ(fetched.error(), FetchError::Unreachable);
        EXPECT_FALSE(Host::isAlive());
    }

    LoopbackServer server;
    ClosedPort closed;
    // Handed to the host by address, like the handler, so it has to live as long as the host does.
    headless::HeadlessBackend headless;
    RecordingHandler handler;
};

TEST_F(HostState, IsInForceWhileTheHostLivesAndGoneWithIt)
{
    // Checked before the host as well as after it, which shows that the host restores what was
    // there and that the test starts from a clean state.
    expectNoneInForce();
    {
        const Host host(setup());
        EXPECT_TRUE(Host::isAlive());
        EXPECT_EQ(&Host::current(), &host);
        expectInForce();
    }
    expectNoneInForce();
    // The failure reported in expectNoneInForce went to the default handler, both before and after
    // the host.
    EXPECT_TRUE(handler.methods.empty());
}

TEST_F(HostState, ChangesMadeThroughTheHostGoWithIt)
{
    {
        // Starts with the backend alone, so that the other three pieces of state come in through
        // the host's own methods.
        Host host({.backend = &headless});
        RecordingHandler other;
        host.useAssertionHandler(&other);
        EXPECT_EQ(&AssertionHandler::currentHandler(), &other);
        // The local handler was declared after the host and is destroyed before it, so the host is
        // moved on to the fixture's handler, which outlives both.
        host.useAssertionHandler(&handler);
        host.routeConnections({server.connectToEntry(closedHostAndPort())});
        host.registerBundle("HostTestClass", "/nowhere/HostTest.colorPicker");
        expectInForce();

        // An empty path takes the registration back, and the class has no bundle path again.
        host.registerBundle("HostTestClass", {});
        EXPECT_TRUE(Bundle::forClass("HostTestClass", nullptr)->bundlePath().empty());
        // Registered once more so that the host still has an entry to take with it when it goes.
        host.registerBundle("HostTestClass", "/nowhere/HostTest.colorPicker");
    }
    expectNoneInForce();
}

TEST_F(HostState, AHostMayFollowOnceTheFirstHasGone)
{
    // The host of the first round is destroyed at the end of the loop's body, before the second
    // one is made.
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
    const HostServices services = host.services();
    EXPECT_EQ(services.abiVersion, pickerPluginABIVersion);
    EXPECT_EQ(services.size, sizeof(HostServices));
    EXPECT_TRUE(servicesMatchThisBuild(services));
    EXPECT_EQ(services.backend, &headless);
    EXPECT_EQ(services.assertionHandler, &handler);
    ASSERT_NE(services.connectTo, nullptr);
    EXPECT_EQ(*services.connectTo, std::vector<std::string>{server.connectToEntry(closedHostAndPort())});

    host.routeConnections({});
    // An empty list is still handed over as a list and not as null, so a module can read it
    // without a check.
    EXPECT_TRUE(host.services().connectTo->empty());
}

/// A bundle with its own colour table, and a list the host answers it with.
class ResourceAnswers : public ::testing::Test {
protected:
    ResourceAnswers()
    {
        // The contents of these files do not matter, as the tests compare only the paths they get
        // back.
        fs::create_directories(bundle / "Contents" / "Resources");
        std::ofstream(bundle / "Contents" / "Resources" / "colors.plist") << "own";
        std::ofstream(list) << "list";
    }
    ~ResourceAnswers() override { fs::remove_all(root); }

    std::optional<fs::path> colourTableOf(const fs::path& at) const
    {
        return Bundle::atPath(at)->pathForResource("colors", "plist");
    }

    // The process id keeps test processes that run at the same time out of each other's folders.
    // This member stays first, because the two below are built from it and members are initialised
    // in the order they are declared.
    const fs::path root = fs::path(::testing::TempDir()) / ("host-answers-" + std::to_string(::getpid()));
    const fs::path bundle = root / "Tintaro.colorPicker";
    const fs::path list = root / "xkcd.plist";
};

TEST_F(ResourceAnswers, TheHostsAnswerComesBeforeTheBundlesOwnFileWhileTheHostLives)
{
    const fs::path own = bundle / "Contents" / "Resources" / "colors.plist";
    EXPECT_EQ(colourTableOf(bundle), own);
    {
        const Host host({.resourceAnswers = {{bundle, "colors", "plist", list}}});
        EXPECT_EQ(colourTableOf(bundle), list);
        EXPECT_EQ(colourTableOf(bundle.string() + "/"), list) << "the same bundle, written with a slash";
        // Only that resource of that bundle.
        EXPECT_EQ(Bundle::atPath(bundle)->pathForResource("colors", "txt"), std::nullopt);
        EXPECT_EQ(Bundle::atPath(bundle)->pathForResource("icon", "plist"), std::nullopt);
        // This bundle has a file of the same name, so it would show if the answer were given by
        // name alone.
        const fs::path other = root / "Other.colorPicker";
        fs::create_directories(other / "Contents" / "Resources");
        std::ofstream(other / "Contents" / "Resources" / "colors.plist") << "other";
        EXPECT_EQ(colourTableOf(other), other / "Contents" / "Resources" / "colors.plist");
        ASSERT_NE(host.services().resourceAnswers, nullptr);
        EXPECT_EQ(host.services().resourceAnswers->size(), 1u);

        // An answer whose file is gone gives way to the bundle's own.
        fs::remove(list);
        // The answer is still registered at this point, so the file's existence is looked up when
        // the resource is asked for.
        EXPECT_EQ(colourTableOf(bundle), own);
    }
    // The file is put back first. Otherwise its absence alone would explain why the bundle's own
    // table is found.
    std::ofstream(list) << "list";
    EXPECT_EQ(colourTableOf(bundle), own) << "the answer outlived its host";
}

TEST(HostDeathTest, ASecondHostWhileOneIsAliveIsRefusedWithAMessage)
{
    // In this style the child process runs the test program anew up to this test, instead of going
    // on from a fork of the current process.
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
    // The expected message is a regular expression, so the parentheses are escaped to stand for
    // themselves.
    EXPECT_DEATH(Host::current(), "platform::Host::current\\(\\) was called with no host alive");
}

} // namespace
} // namespace tintaro::platform
