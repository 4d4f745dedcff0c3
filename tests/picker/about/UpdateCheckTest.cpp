// The version check against a real HTTP server on the loopback interface,
// reached through the fetcher's connect-to mapping of the update host.

#include "PickerFixture.h"

#include "picker/about/UpdateSettings.h"

#include <utility>

namespace tintaro::testing {
namespace {

using testsupport::Reply;

// Each test puts a reply on the loopback server first and then provides the view, since the
// provision is what runs the fetch. The button and the version field are read straight after the
// provision returns.
class UpdateCheck : public PickerFixture {
protected:
    std::string updatePath() const
    {
        const std::string& url = about::updateSettings().updateInformationURL;
        return url.substr(url.find('/', url.find("://") + 3));
    }

    void publish(Reply reply) { server.on(updatePath(), std::move(reply)); }
    void publishVersion(const std::string& version) { publish(Reply::body(updateInformation(version), "application/xml")); }

    /// Provides the view with a bundle whose local version is `local`.
    void provideWithLocalVersion(std::optional<std::string> local, bool initialRequest = true)
    {
        TestBundle::Options options;
        // An empty optional is passed on as it is, which gives a bundle without a version rather
        // than one with an empty text.
        options.version = std::move(local);
        TestBundle bundle(options);
        bundle.useForTintaro();
        // The tests that pass false do so for a second provision, to see what it does to a button
        // that an earlier one has already set.
        provide(initialRequest);
        // The test bundle is a local and goes when this method returns, so Tintaro is pointed back
        // at the built bundle before that.
        useBuiltBundleForTintaro();
    }

    headless::HeadlessButton& updateButton() { return button("updateButton"); }
};

TEST_F(UpdateCheck, TheButtonFollowsTheComparisonOfVersionNumbers)
{
    struct Row {
        const char* remote;
        const char* local;
        bool enabled;
        const char* title;
    };
    // The rows fit a comparison of the number at the start of each text, read as a float. "1.10"
    // is 1.1 and so below 1.9, "2.0.1" counts as 2.0, and 1.00000001 is too close to 1 for a float
    // to tell apart. "beta" counts as 0, so 0.5 is newer than it, while "nan" on either side gives
    // no update. The title takes the remote text as written, with its leading blanks.
    const Row rows[] = {
        {"2.1", "2.0", true, "Get v2.1"},
        {"1.10", "1.9", false, "(up to date)"},
        {"2.0", "2.0", false, "(up to date)"},
        {"1.0", "2.0", false, "(up to date)"},
        {"2", "2.0", false, "(up to date)"},
        {"2.1b2", "2.0", true, "Get v2.1b2"},
        {"2.0.1", "2.0", false, "(up to date)"},
        {"1.00000001", "1", false, "(up to date)"},
        {"beta", "1.0", false, "(up to date)"},
        {"0.5", "beta", true, "Get v0.5"},
        {"nan", "1.0", false, "(up to date)"},
        {"3.0", "nan", false, "(up to date)"},
        {"  3.0", "2.0", true, "Get v  3.0"},
        // The longest version text taken from the network.
        {"9.0-aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", "2.0", true,
            "Get v9.0-aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.remote) + " against " + row.local);
        publishVersion(row.remote);
        provideWithLocalVersion(row.local);
        EXPECT_EQ(updateButton().isEnabled(), row.enabled);
        // An older or equal version only disables the button. Hiding it is kept for a check that
        // failed, so the two outcomes stay distinct.
        EXPECT_FALSE(updateButton().isTransparent());
        EXPECT_EQ(updateButton().title(), row.title);
        EXPECT_EQ(text("currentVersionField").stringValue(), std::string("v") + row.local);
    }
}

TEST_F(UpdateCheck, EveryFailureHidesTheButtonAndKeepsItsTitle)
{
    // Well-formed XML that holds a higher version than the local 2.0, but in an array, so only the
    // type of the root can rule it out.
    const std::string notADictionary = "<?xml version=\"1.0\"?><plist version=\"1.0\"><array><string>2.1</string></array></plist>";
    const std::string withoutVersion = "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>Other</key><string>9</string></dict></plist>";
    // The value 9.0 would win over the local 2.0 if a number were turned into a text.
    const std::string numberVersion = "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>CFBundleVersion</key><real>9.0</real></dict></plist>";
    struct Row {
        const char* why;
        Reply reply;
    };
    // Most bodies here offer 9.0 or more against a local 2.0, so a reply taken by mistake would
    // enable the button. The longest version accepted has 64 characters, and "9.0-" with 61
    // letters makes 65. The literals are split after \x9b and \xae because a hex escape takes in
    // the hex digits that follow it, here the 2 and the 1.
    const Row rows[] = {
        {"404", Reply::status(404)},
        {"500 with a body", Reply::body(updateInformation("9.0"), "application/xml", 500)},
        {"not a property list", Reply::body("<html>hello</html>", "text/html")},
        {"a root that is not a dictionary", Reply::body(notADictionary, "application/xml")},
        {"no CFBundleVersion", Reply::body(withoutVersion, "application/xml")},
        {"a CFBundleVersion that is not a text", Reply::body(numberVersion, "application/xml")},
        {"a binary property list", Reply::body(std::string("bplist00\xd1\x01\x02", 11), "application/octet-stream")},
        {"redirect to file:", Reply::redirect("file:///etc/passwd")},
        {"redirect loop", Reply::redirectLoop()},
        {"50 MB body", Reply::body(std::string(50u << 20, ' '), "application/xml")},
        // Version texts that whoever is on the path could use to take over
        // the page or a terminal count as no version at all.
        {"a version one character too long",
            Reply::body(updateInformation("9.0-" + std::string(61, 'a')), "application/xml")},
        {"a version of 60,000 characters", Reply::body(updateInformation(std::string(60000, '9')), "application/xml")},
        {"a version with a newline", Reply::body(updateInformation("9.0\ncurrent: 9.0"), "application/xml")},
        {"a version of 60,000 newlines", Reply::body(updateInformation("9" + std::string(60000, '\n')), "application/xml")},
        {"a version with a tab", Reply::body(updateInformation("9.0\t"), "application/xml")},
        {"a version with a C1 control", Reply::body(updateInformation("9.0\xc2\x9b" "2J"), "application/xml")},
        {"a version with a line separator", Reply::body(updateInformation("9.0\xe2\x80\xa8x"), "application/xml")},
        {"a version with a right-to-left override",
            Reply::body(updateInformation("9.0\xe2\x80\xae" "1.0"), "application/xml")},
        {"a version with a zero-width space", Reply::body(updateInformation("9.0\xe2\x80\x8b"), "application/xml")},
        {"an HTTP/0.9 answer", Reply::raw(updateInformation("9.0"))},
    };

    // A good answer comes first so that the button has a title to keep. Without it, an unchanged
    // title would prove nothing about the failures.
    publishVersion("9.0");
    provideWithLocalVersion("2.0");
    ASSERT_EQ(updateButton().title(), "Get v9.0");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        // Takes a copy of the row's reply, because the rows are const, and puts it in place of the
        // one published before at the same path.
        publish(row.reply);
        provideWithLocalVersion("2.0", false);
        EXPECT_FALSE(updateButton().isEnabled());
        EXPECT_TRUE(updateButton().isTransparent());
        EXPECT_EQ(updateButton().title(), "Get v9.0");
        // The local version does not depend on the fetch, so the field is filled in even when the
        // check fails.
        EXPECT_EQ(text("currentVersionField").stringValue(), "v2.0");
    }
}

TEST_F(UpdateCheck, AServerThatNeverAnswersStillLetsTheProvisionEnd)
{
    publish(Reply::neverAnswer());
    // The provision waits for the fetch, so reaching the next line at all shows that the fetch
    // gave up by itself.
    provideWithLocalVersion("2.0");
    EXPECT_TRUE(updateButton().isTransparent());
    EXPECT_EQ(text("currentVersionField").stringValue(), "v2.0");
}

TEST_F(UpdateCheck, AServerThatAnswersLateButWithinTheLimitOffersTheUpdate)
{
    // The button is checked as soon as the provision returns, so the provision has to have waited
    // for this late answer.
    publish(Reply::afterDelay(1500, updateInformation("9.0"), "application/xml"));
    provideWithLocalVersion("2.0");
    EXPECT_TRUE(updateButton().isEnabled());
    EXPECT_FALSE(updateButton().isTransparent());
    EXPECT_EQ(updateButton().title(), "Get v9.0");
}

// A build with an empty update information URL has no version check.
TEST_F(UpdateCheck, AnEmptyUpdateURLNeverFetchesAndHidesTheButton)
{
    // Published while the settings still have a URL, because updatePath cuts its path out of it.
    // The 9.0 would show the button if a fetch took place after all.
    publishVersion("9.0");
    about::UpdateSettings withoutUpdateURL = about::buildUpdateSettings();
    // Only this one setting is emptied; the others stay as the build has them.
    withoutUpdateURL.updateInformationURL.clear();
    host.useUpdateSettings(std::move(withoutUpdateURL));
    provideWithLocalVersion("2.0");
    EXPECT_FALSE(updateButton().isEnabled());
    EXPECT_TRUE(updateButton().isTransparent());
    EXPECT_EQ(text("currentVersionField").stringValue(), "v2.0");
    // The hidden button looks the same as after a failed fetch, so the count of requests is what
    // tells the two apart.
    EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(UpdateCheck, NoLocalVersionHidesTheButtonAndEmptiesTheVersionField)
{
    publishVersion("9.0");
    provideWithLocalVersion(std::nullopt);
    EXPECT_FALSE(updateButton().isEnabled());
    EXPECT_TRUE(updateButton().isTransparent());
    // The field is empty and does not hold a lone "v".
    EXPECT_EQ(text("currentVersionField").stringValue(), "");
    // The fetch still took place.
    EXPECT_EQ(server.requestCount(), 1u);
}

TEST_F(UpdateCheck, ANewerVersionShowsTheButtonAgainAfterAFailure)
{
    publish(Reply::status(404));
    provideWithLocalVersion("2.0");
    // Asserted, because the rest of the test only means something if the button was hidden by the
    // failure.
    ASSERT_TRUE(updateButton().isTransparent());
    publishVersion("2.5");
    provideWithLocalVersion("2.0", false);
    EXPECT_TRUE(updateButton().isEnabled());
    EXPECT_FALSE(updateButton().isTransparent());
    EXPECT_EQ(updateButton().title(), "Get v2.5");
}

TEST_F(UpdateCheck, TheUpdateButtonOpensTheHomePageWhateverTheVersion)
{
    publishVersion("7.0");
    provideWithLocalVersion("2.0");
    ASSERT_TRUE(updateButton().press());
    // The whole list is compared, so one press must open exactly one page, and that page is the
    // home page and not the file the version came from.
    EXPECT_EQ(backend.workspace().openedURLs(), std::vector<std::string>{about::updateSettings().homePageURL});
    // Ties the two settings together: the file with the version lies below the page that the
    // button opens.
    EXPECT_TRUE(about::updateSettings().updateInformationURL.starts_with(about::updateSettings().homePageURL));
    EXPECT_TRUE(about::updateSettings().updateInformationURL.ends_with("/Downloads/Tintaro-Info.plist"));
}

} // namespace
} // namespace tintaro::testing
