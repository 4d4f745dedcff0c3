#pragma once

#include "apps/panel/PanelWindow.h"
#include "naming/table/ColourTable.h"
#include "platform/Host.h"
#include "platform/qt/QtBackend.h"
#include "tests/support/LoopbackServer.h"

#include <QString>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

namespace tintaro::qttest {

/// The update information file that says `version` is the newest.
std::string updateInformation(const std::string& version);

/// The colour panel with the built Tintaro bundle, loaded through the
/// host's own loader, its version check answered by a loopback server.
class PanelFixture {
public:
    /// `answers`: the resources the host answers for the bundles it loads.
    explicit PanelFixture(std::vector<platform::ResourceAnswer> answers = {});
    ~PanelFixture();

    /// Loads the bundle and opens the panel on the Tintaro page.
    void openPanel(const platform::Colour& colour);

    /// A widget of the Tintaro page (or of its about sheet) by name.
    template <class Widget>
    Widget* control(const char* name) const
    {
        return page ? page->findChild<Widget*>(QString::fromLatin1(name)) : nullptr;
    }

    /// The panel's colour as 0-255 components.
    std::array<int32_t, 3> panelComponents() const;

    static const std::string& updatePath();

    testsupport::LoopbackServer server;
    platform::qt::QtBackend backend;
    /// The host's routing sends the update host to the server.
    platform::Host host;
    int beeps = 0;
    naming::ColourTable table;
    std::unique_ptr<panel::PanelWindow> window;
    QWidget* page = nullptr;
};

} // namespace tintaro::qttest
