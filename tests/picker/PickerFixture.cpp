#include "PickerFixture.h"

#include "picker/about/UpdateSettings.h"
#include "naming/ColourText.h"
#include "platform/fetch/UrlFetch.h"

#include <cstdlib>

namespace tintaro::testing {

std::string updateHostAndPort()
{
    // "http://HOST[:PORT]/..." or "https://..."
    const std::string& url = about::updateSettings().updateInformationURL;
    const bool https = url.starts_with("https://");
    const std::size_t start = url.find("://") + 3;
    const std::size_t end = url.find('/', start);
    std::string host = url.substr(start, end - start);
    if (host.find(':') == std::string::npos)
        host += https ? ":443" : ":80";
    return host;
}

std::string updateInformation(const std::string& version)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
           "\t<key>CFBundleVersion</key>\n\t<string>"
        + version + "</string>\n</dict>\n</plist>\n";
}

PickerFixture::PickerFixture()
{
    // A proxy from the environment would take the fetch off the loopback server.
    for (const char* variable : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
        ::unsetenv(variable);
    // Nothing leaves the machine: the update host is answered by our server,
    // which says 404 until a test gives it a file.
    useBuiltBundleForTintaro();
    // A build without the version check (an empty update URL) still has its
    // check tested, against the URL a build makes by default.
    if (about::updateSettings().updateInformationURL.empty())
        about::updateSettings().updateInformationURL = about::updateSettings().homePageURL + "Downloads/Tintaro-Info.plist";
    platform::setConnectTo({server.connectToEntry(updateHostAndPort())});
    platform::setBackend(&backend);
    picker = std::make_unique<Tintaro>(0, panel);
    panel.addPicker(*picker);
}

PickerFixture::~PickerFixture()
{
    panel.removePicker(*picker);
    picker.reset();
    platform::setBackend(nullptr);
    platform::setConnectTo({});
}

platform::View& PickerFixture::provide(bool initialRequest)
{
    platform::View& view = picker->provideNewView(initialRequest);
    panel.showView(view);
    return view;
}

headless::HeadlessNib& PickerFixture::nib()
{
    headless::HeadlessNib* loaded = backend.nibLoader().nibLoadedFor(*picker);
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
