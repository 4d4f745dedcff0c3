// The headless picker host: the picker's state in force for the host's
// life and the build's again after it, the picker remade within it, one
// host at a time, and the update host its routing names.

#include "host/HeadlessPickerHost.h"

#include "platform/Bundle.h"
#include "platform/Host.h"
#include "platform/headless/HeadlessTextControl.h"
#include "platform/headless/HeadlessView.h"

#include <gtest/gtest.h>

#include <string>

namespace tintaro::host {
namespace {

namespace headless = platform::headless;

/// The update URL is empty: every version check fails at once, without
/// going to the network.
HeadlessHostOptions offlineOptions()
{
    HeadlessHostOptions options;
    options.bundle = TINTARO_BUNDLE_DIR;
    // The first string is the one read back as homePageURL while a host lives; the second is the
    // update URL.
    options.updateSettings = {"http://home.example/", ""};
    return options;
}

TEST(HeadlessPickerHost, PutsThePickersStateInForceForItsLifeOnly)
{
    {
        // The inner block ends the host's life before the checks below it, which need its
        // destructor to have run.
        HeadlessPickerHost host(offlineOptions());
        EXPECT_EQ(about::updateSettings().homePageURL, "http://home.example/");
        EXPECT_EQ(Tintaro::bundleForClass()->bundlePath(), TINTARO_BUNDLE_DIR);
        ASSERT_TRUE(platform::Host::isAlive());

        platform::View& page = host.provide();
        // The colour is set on the panel, not the picker, so the name read below shows that the
        // change travelled from panel to picker.
        host.panel().setColor(platform::Colour::withCalibratedRed(0.0, 0.0, 1.0, 1.0));
        auto* name = host.find<headless::HeadlessTextControl>("colorName");
        // A fatal check, because the next line dereferences the pointer.
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->stringValue(), "Blue");
        platform::backend().beep();
        // The beep goes through the global backend and is counted on the host's, so a count of 1
        // shows the two are the same object.
        EXPECT_EQ(host.backend().beepCount(), 1u);
        // Left open: the picker goes with its sheet before the backend does.
        host.picker().showAboutPanel(page);
        EXPECT_NE(host.panel().window().attachedSheet(), nullptr);
    }
    // Compared with the build's own settings instead of literals, so the check holds whatever the
    // build sets.
    EXPECT_EQ(about::updateSettings().homePageURL, about::buildUpdateSettings().homePageURL);
    EXPECT_EQ(about::updateSettings().updateInformationURL, about::buildUpdateSettings().updateInformationURL);
    EXPECT_FALSE(platform::Host::isAlive());
    // The picker is linked into this test, in no bundle.
    EXPECT_TRUE(Tintaro::bundleForClass()->bundlePath().empty());
}

TEST(HeadlessPickerHost, RemakesThePickerInTheSamePanel)
{
    HeadlessPickerHost host(offlineOptions());
    host.provide();
    host.destroyPicker();
    EXPECT_FALSE(host.hasPicker());
    // The look-up must give null once the picker is gone, not a control left over from it.
    EXPECT_EQ(host.find<headless::HeadlessTextControl>("colorName"), nullptr);
    // Red is set while no picker exists, which the panel must accept. Blue later differs from it,
    // so the new picker has a real change to show.
    host.panel().setColor(platform::Colour::withCalibratedRed(1.0, 0.0, 0.0, 1.0));

    host.makePicker();
    host.provide();
    host.panel().setColor(platform::Colour::withCalibratedRed(0.0, 0.0, 1.0, 1.0));
    auto* name = host.find<headless::HeadlessTextControl>("colorName");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->stringValue(), "Blue");
}

TEST(HeadlessPickerHostDeathTest, ASecondHostWhileOneIsAliveIsRefusedWithAMessage)
{
    // This style runs the death test in a freshly started process instead of a bare fork, which
    // matters if other threads are running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            HeadlessPickerHost first(offlineOptions());
            HeadlessPickerHost second(offlineOptions());
        },
        "a process has one host at a time");
    // A bare platform::Host blocks the picker host too, but the refusal then carries the
    // platform's own message.
    EXPECT_DEATH(
        {
            const platform::Host first(platform::HostSetup{});
            HeadlessPickerHost second(offlineOptions());
        },
        "a second platform::Host was made while one is alive");
}

TEST(HeadlessPickerHostDeathTest, ThePickerIsRefusedOnceDestroyed)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The expected message is a regular expression, so its parentheses are escaped, with each
    // backslash doubled for the string literal.
    EXPECT_DEATH(
        {
            HeadlessPickerHost host(offlineOptions());
            host.destroyPicker();
            host.picker();
        },
        "picker\\(\\) was called after the picker was destroyed");
}

TEST(UpdateHostAndPort, NamesTheHostAndPortOfTheUpdateURL)
{
    struct Row {
        const char* url;
        const char* expected;
    };
    // A missing port becomes 80 for http and 443 for https. Brackets stay around an IPv6 address,
    // whose own colons must not be taken for the port's. Without a scheme or a host the result is
    // empty.
    const Row rows[] = {
        {"http://tintaro.example.org/Downloads/Tintaro-Info.plist", "tintaro.example.org:80"},
        {"https://tintaro.example.org/x", "tintaro.example.org:443"},
        {"http://tintaro.example.org:8080/x", "tintaro.example.org:8080"},
        {"http://tintaro.example.org", "tintaro.example.org:80"},
        {"http://tintaro.example.org?v=1", "tintaro.example.org:80"},
        {"http://[::1]/x", "[::1]:80"},
        {"http://[::1]:8081/x", "[::1]:8081"},
        {"", ""},
        {"tintaro.example.org/x", ""},
        {"http:///x", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.url);
        EXPECT_EQ(updateHostAndPort({"", row.url}), row.expected);
    }
}

} // namespace
} // namespace tintaro::host
