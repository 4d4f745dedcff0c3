// A long random run of a headless picker: host colours in and out of range
// and NaN, edits, names, typed text, key commands, presses and the about
// sheet, with now and then a provision whose version check meets a server
// that answers, refuses, sends garbage, misbehaves or (rarely) hangs. After
// every event the page must agree with itself and with the panel's colour.
//
// The run is reproducible: it prints its seed, and TINTARO_SOAK_SEED replays
// it. Without it the run takes a fixed seed and 20,000 events, so that the
// suite says the same every time; the long run with a new seed is a step of
// its own in CI (.ci/run). TINTARO_SOAK_EVENTS sets the length; a million
// events from a seed of your own:
//   TINTARO_SOAK_SEED=$RANDOM TINTARO_SOAK_EVENTS=1000000 build/tests/tintaro_soak_test

#include "PickerDriver.h"
#include "PickerFixture.h"

#include "picker/about/UpdateSettings.h"
#include "naming/table/ColourTable.h"
#include "platform/Bundle.h"
#include "tests/picker/TintaroTestPeer.h"

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <random>
#include <string>

namespace tintaro::testing {
namespace {

using testsupport::Reply;

uint64_t numberFromEnvironment(const char* name, uint64_t otherwise)
{
    const char* text = std::getenv(name);
    return text && *text ? std::strtoull(text, nullptr, 10) : otherwise;
}

class SeededChoices final : public Choices {
public:
    explicit SeededChoices(uint64_t seed) : random_(seed) {}

    std::size_t below(std::size_t count) override { return std::uniform_int_distribution<std::size_t>(0, count - 1)(random_); }
    uint64_t bits() override { return random_(); }
    std::string bytes(std::size_t maxBytes) override
    {
        std::string text(below(maxBytes + 1), '\0');
        for (char& c : text)
            c = static_cast<char>(random_());
        return text;
    }

private:
    std::mt19937_64 random_;
};

/// What the update button shows after a provision.
enum class Outcome { Offers, UpToDate, Fails };

// A body whose first half is already a complete file offering 9.0: a fetch
// that kept a body cut short would show the button.
std::string fileThatSurvivesACut()
{
    const std::string file = updateInformation("9.0");
    return file + std::string(file.size() + 16, ' ');
}

class Soak : public PickerFixture {
protected:
    std::string updatePath() const
    {
        const std::string& url = about::updateSettings().updateInformationURL;
        return url.substr(url.find('/', url.find("://") + 3));
    }

    /// Sets the server up for one provision; the expected outcome and, for
    /// an offer, the remote version.
    std::pair<Outcome, std::string> prepareServer(SeededChoices& choices, bool slow)
    {
        host.platformHost().routeConnections({server.connectToEntry(updateHostAndPort())});
        if (slow) {
            server.on(updatePath(), choices.below(2) ? Reply::neverAnswer() : Reply::trickle(updateInformation("9.0")));
            return {Outcome::Fails, {}};
        }
        struct Version {
            const char* text;
            bool newer;
        };
        // The bundle's own version is 1.0.
        constexpr Version versions[] = {{"2.0", true}, {"1.5b2", true}, {"10", true}, {"1.0", false}, {"1", false},
            {"0.9", false}, {"1.0.1", false}, {"beta", false}};
        switch (choices.below(10)) {
        case 0:
        case 1:
        case 2: {
            const Version& version = versions[choices.below(std::size(versions))];
            server.on(updatePath(), Reply::body(updateInformation(version.text), "application/xml"));
            return {version.newer ? Outcome::Offers : Outcome::UpToDate, version.text};
        }
        case 3:
            host.platformHost().routeConnections(
                {updateHostAndPort() + ":127.0.0.1:" + std::to_string(closedPort.port())});
            return {Outcome::Fails, {}};
        case 4:
            server.on(updatePath(), Reply::body(choices.bytes(2000), "application/xml"));
            return {Outcome::Fails, {}};
        case 5:
            server.on(updatePath(), choices.below(2) ? Reply::status(404)
                                                     : Reply::body(updateInformation("9.0"), "application/xml", 500));
            return {Outcome::Fails, {}};
        case 6:
            server.on(updatePath(), Reply::resetMidBody(fileThatSurvivesACut()));
            return {Outcome::Fails, {}};
        case 7:
            server.on(updatePath(), choices.below(2) ? Reply::redirectLoop() : Reply::redirect("file:///etc/passwd"));
            return {Outcome::Fails, {}};
        case 8:
            server.on(updatePath(), Reply::gzipBomb());
            return {Outcome::Fails, {}};
        default:
            server.on(updatePath(), Reply::endlessChunked());
            return {Outcome::Fails, {}};
        }
    }

    testsupport::ClosedPort closedPort;
};

TEST_F(Soak, RandomEventsKeepThePageInAgreementWithThePanel)
{
    const uint64_t seed = numberFromEnvironment("TINTARO_SOAK_SEED", 20261218);
    const uint64_t events = numberFromEnvironment("TINTARO_SOAK_EVENTS", 20'000);
    std::cout << "[ soak     ] " << events << " events, seed " << seed << " (replay: TINTARO_SOAK_SEED=" << seed
              << ")" << std::endl;
    RecordProperty("seed", std::to_string(seed));

    // One provision in 500 events; a slow server (3 s each) a few times a run.
    constexpr uint64_t eventsPerProvision = 500;
    const uint64_t provisions = events / eventsPerProvision;
    const uint64_t slowProvisions = std::max<uint64_t>(1, events / 50'000);
    const uint64_t provisionsPerSlow = std::max<uint64_t>(1, provisions / slowProvisions);
    const std::string localVersion = Tintaro::bundleForClass()->objectForInfoDictionaryKey("CFBundleVersion").value();
    ASSERT_EQ(localVersion, "1.0");

    SeededChoices choices(seed);
    PickerDriver driver(backend, panel, *picker, choices, false);
    driver.provide(true);

    uint64_t provisionsMade = 0;
    for (uint64_t event = 0; event < events; ++event) {
        if (event % eventsPerProvision == eventsPerProvision - 1) {
            const bool slow = provisionsMade % provisionsPerSlow == provisionsPerSlow / 2
                && provisionsMade / provisionsPerSlow < slowProvisions;
            const auto [outcome, remote] = prepareServer(choices, slow);
            const std::string titleBefore = button("updateButton").title();
            const bool initialRequest = choices.below(2) != 0;
            driver.provide(initialRequest);
            ++provisionsMade;

            auto& updateButton = button("updateButton");
            const std::string where = "provision " + std::to_string(provisionsMade) + " at event "
                + std::to_string(event) + " of seed " + std::to_string(seed);
            switch (outcome) {
            case Outcome::Offers:
                ASSERT_TRUE(updateButton.isEnabled() && !updateButton.isTransparent()) << where;
                ASSERT_EQ(updateButton.title(), "Get v" + remote) << where;
                break;
            case Outcome::UpToDate:
                ASSERT_TRUE(!updateButton.isEnabled() && !updateButton.isTransparent()) << where;
                ASSERT_EQ(updateButton.title(), "(up to date)") << where;
                break;
            case Outcome::Fails:
                ASSERT_TRUE(!updateButton.isEnabled() && updateButton.isTransparent()) << where;
                // A new layout brings its own title; the same one keeps the last.
                if (!initialRequest) {
                    ASSERT_EQ(updateButton.title(), titleBefore) << where;
                }
                break;
            }
            ASSERT_EQ(text("currentVersionField").stringValue(), "v" + localVersion) << where;
            ASSERT_EQ(TintaroTestPeer(*picker).builtInKeywords().names().size(), static_cast<std::size_t>(Tintaro::dictionaryColors().count()))
                << where;
        } else {
            driver.step();
        }
        if (const auto broken = driver.brokenInvariant())
            FAIL() << "event " << event << " of seed " << seed << ": " << *broken;
    }
    std::cout << "[ soak     ] " << provisionsMade << " provisions, " << backend.beepCount() << " beeps, "
              << backend.workspace().openedURLs().size() << " pages opened" << std::endl;
}

} // namespace
} // namespace tintaro::testing
