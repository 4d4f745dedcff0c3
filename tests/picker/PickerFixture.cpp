#include "PickerFixture.h"

#include "naming/text/ColourText.h"

#include <cstdlib>

namespace tintaro::testing {

namespace {

/// Nothing leaves the machine: the update host is answered by the test's
/// server, which says 404 until a test gives it a file.
host::HeadlessHostOptions hostOptions(const testsupport::LoopbackServer& server)
{
    // A proxy from the environment would take the fetch off the loopback server.
    for (const char* variable : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
        ::unsetenv(variable);
    host::HeadlessHostOptions options;
    options.bundle = processBundle();
    // A build without the version check (an empty update URL) still has its
    // check tested, against the URL a build makes by default.
    about::UpdateSettings& settings = options.updateSettings;
    if (settings.updateInformationURL.empty())
        settings.updateInformationURL = settings.homePageURL + "Downloads/Tintaro-Info.plist";
    options.connectTo = {server.connectToEntry(updateHostAndPort(options.updateSettings))};
    return options;
}

} // namespace

std::string updateInformation(const std::string& version)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
           "\t<key>CFBundleVersion</key>\n\t<string>"
        + version + "</string>\n</dict>\n</plist>\n";
}

PickerFixture::PickerFixture() : host(hostOptions(server)) {}

platform::View& PickerFixture::provide(bool initialRequest)
{
    return host.provide(initialRequest);
}

headless::HeadlessNib& PickerFixture::nib()
{
    headless::HeadlessNib* loaded = backend.nibLoader().nibLoadedFor(host.picker());
    if (!loaded)
        throw std::runtime_error("no layout loaded for the picker");
    return *loaded;
}

platform::Colour PickerFixture::lastReceived() const
{
    if (panel.receivedColours().empty())
        throw std::runtime_error("the panel received no colour");
    return panel.receivedColours().back();
}

void PickerFixture::expectComponentsShown(int32_t red, int32_t green, int32_t blue)
{
    EXPECT_EQ(slider("redSlider").intValue(), red);
    EXPECT_EQ(slider("greenSlider").intValue(), green);
    EXPECT_EQ(slider("blueSlider").intValue(), blue);
    EXPECT_EQ(text("redField").intValue(), red);
    EXPECT_EQ(text("greenField").intValue(), green);
    EXPECT_EQ(text("blueField").intValue(), blue);
    EXPECT_EQ(text("hexField").stringValue(), naming::writeColourText(red, green, blue));
}

} // namespace tintaro::testing
