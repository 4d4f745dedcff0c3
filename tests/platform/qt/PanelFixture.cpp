/*
 * Sets up what a panel test needs: a loopback server standing in for the update host, a backend
 * whose beeps are counted, and a host that routes update requests to that server. Construction
 * registers a default update answer but shows nothing. openPanel then loads the bundle, opens the
 * window and fills `page`, so a test that wants another update answer must register it before that
 * call.
 */
#include "PanelFixture.h"

#include "QtTestEnvironment.h"

#include "apps/panel/PickerBundleLoader.h"
#include "naming/text/ColourText.h"
#include "tables/ColourTableFile.h"

#include <gtest/gtest.h>

#include <QUrl>

namespace tintaro::qttest {

namespace {

/// HOST:PORT of the build's update information URL.
std::string updateHostAndPort()
{
    const QUrl url(QStringLiteral(TINTARO_UPDATE_URL));
    // A URL that names no port gets its scheme's usual one: 443 for https, otherwise 80.
    return url.host().toStdString() + ":" + std::to_string(url.port(url.scheme() == "https" ? 443 : 80));
}

} // namespace

std::string updateInformation(const std::string& version)
{
    return R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><dict><key>CFBundleVersion</key><string>)"
        + version + "</string></dict></plist>";
}

const std::string& PanelFixture::updatePath()
{
    static const std::string path = QUrl(QStringLiteral(TINTARO_UPDATE_URL)).path().toStdString();
    return path;
}

// Members are built in their declared order, so the server and backend exist before the host that
// is wired to them.
PanelFixture::PanelFixture(std::vector<platform::ResourceAnswer> answers)
    : host({.backend = &backend,
          .connectTo = {server.connectToEntry(updateHostAndPort())},
          .resourceAnswers = std::move(answers)}),
      table(loadColourTableFile(TINTARO_BUNDLE_DIR "/Contents/Resources/colors.plist").table)
{
    server.on(updatePath(), testsupport::Reply::body(updateInformation("1.0"), "application/xml"));
    backend.setBeepHandler([this] { ++beeps; });
}

PanelFixture::~PanelFixture()
{
    // The pickers go before the backend they use.
    window.reset();
}

void PanelFixture::openPanel(const platform::Colour& colour)
{
    auto module = panel::loadPickerBundle(TINTARO_BUNDLE_DIR, host.services());
    ASSERT_TRUE(module) << module.error();
    window = std::make_unique<panel::PanelWindow>(std::vector<panel::PickerModule>{module.value()}, colour);
    window->show();
    ASSERT_TRUE(window->showPage(QStringLiteral("Tintaro")));
    processEvents();
    page = window->pickerPage(QStringLiteral("Tintaro"))->view();
    // Stops here on a null view, because control() would then answer null for each name.
    ASSERT_NE(page, nullptr) << "the Tintaro page is unavailable";
}

std::array<int32_t, 3> PanelFixture::panelComponents() const
{
    const platform::Colour colour = *window->colorPanel().color().usingCalibratedRGB();
    return {naming::componentFromFraction(colour.redComponent()), naming::componentFromFraction(colour.greenComponent()),
        naming::componentFromFraction(colour.blueComponent())};
}

} // namespace tintaro::qttest
