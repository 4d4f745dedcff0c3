// The version check of a provision against update servers that misbehave:
// whatever the server does, the provision returns (the fetch's limits end
// it), the button takes the first row (disabled, not drawn, title kept),
// and the process's peak memory stays within a small margin, so a body that
// never ends or inflates to gigabytes is cut at the fetch's cap.

#include "PickerFixture.h"

#include "picker/about/UpdateSettings.h"
#include "platform/Bundle.h"
#include "platform/text/Text.h"

#include <cstdint>
#include <fstream>
#include <functional>
#include <string>

namespace tintaro::testing {
namespace {

using testsupport::Reply;

/// The process's peak resident memory since the last reset, in KiB; 0 when
/// the system does not tell.
int64_t peakResidentKiB()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("VmHWM:"))
            return std::stoll(line.substr(6));
    return 0;
}

/// Starts a new peak from the memory in use now; false when the system
/// cannot, and the old peak stays.
bool resetPeakResident()
{
    std::ofstream clearRefs("/proc/self/clear_refs");
    clearRefs << "5";
    return static_cast<bool>(clearRefs.flush());
}

class UpdateUnderFaults : public PickerFixture {
protected:
    std::string updatePath() const
    {
        const std::string& url = about::updateSettings().updateInformationURL;
        return url.substr(url.find('/', url.find("://") + 3));
    }

    void publish(Reply reply)
    {
        host.platformHost().routeConnections({server.connectToEntry(updateHostAndPort())});
        server.on(updatePath(), std::move(reply));
    }

    void refuseConnections()
    {
        host.platformHost().routeConnections(
            {updateHostAndPort() + ":127.0.0.1:" + std::to_string(closedPort.port())});
    }

    testsupport::ClosedPort closedPort;
};

TEST_F(UpdateUnderFaults, EveryFaultEndsTheProvisionWithTheButtonHiddenAndItsTitleKept)
{
    // The first half of this body is a whole file offering 9.0: a fetch that
    // kept a body cut short would show the button.
    const std::string file = updateInformation("9.0");
    const std::string fileThatSurvivesACut = file + std::string(file.size() + 16, ' ');

    struct Row {
        const char* why;
        std::function<void()> serve;
    };
    const Row rows[] = {
        {"connection refused", [&] { refuseConnections(); }},
        {"reset in the middle of the body", [&] { publish(Reply::resetMidBody(fileThatSurvivesACut)); }},
        {"one byte a second", [&] { publish(Reply::trickle(file)); }},
        {"200 with a body that never ends", [&] { publish(Reply::endlessChunked()); }},
        {"a gzip bomb", [&] { publish(Reply::gzipBomb()); }},
        {"redirects in a loop", [&] { publish(Reply::redirectLoop()); }},
        {"a redirect to file:", [&] { publish(Reply::redirect("file:///etc/passwd")); }},
    };
    // Far below what an unbounded body would take, far above the fetch's
    // 64 KiB cap and the sanitizers' noise.
    constexpr int64_t marginKiB = 64 * 1024;

    const std::string localVersion = Tintaro::bundleForClass()->objectForInfoDictionaryKey("CFBundleVersion").value();
    ASSERT_LT(platform::readFloatValue(localVersion), 2.1f);
    publish(Reply::body(updateInformation("2.1"), "application/xml"));
    provide();
    auto& updateButton = button("updateButton");
    ASSERT_TRUE(updateButton.isEnabled());
    ASSERT_EQ(updateButton.title(), "Get v2.1");

    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        row.serve();
        const bool peakReset = resetPeakResident();
        const int64_t before = peakResidentKiB();

        provide(false);

        EXPECT_FALSE(updateButton.isEnabled());
        EXPECT_TRUE(updateButton.isTransparent());
        EXPECT_EQ(updateButton.title(), "Get v2.1");
        EXPECT_EQ(text("currentVersionField").stringValue(), "v" + localVersion);
        if (peakReset && before > 0) {
            EXPECT_LT(peakResidentKiB() - before, marginKiB);
        }
    }

    // The check keeps no memory of the faults: a good answer shows the button again.
    publish(Reply::body(updateInformation("2.2"), "application/xml"));
    provide(false);
    EXPECT_TRUE(updateButton.isEnabled());
    EXPECT_FALSE(updateButton.isTransparent());
    EXPECT_EQ(updateButton.title(), "Get v2.2");
}

} // namespace
} // namespace tintaro::testing
