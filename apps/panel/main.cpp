// tintaro-panel: a colour panel that hosts picker pages from bundles.

#include "apps/panel/DarkTheme.h"
#include "apps/panel/PanelOptions.h"
#include "apps/panel/PanelScreenshot.h"
#include "apps/panel/PanelSettings.h"
#include "apps/panel/PanelWindow.h"
#include "apps/panel/PickCommand.h"
#include "apps/panel/PickerBundleLoader.h"
#include "apps/panel/PickersDirectory.h"
#include "platform/Host.h"
#include "platform/qt/QtBackend.h"

#include <QApplication>
#include <QIcon>

#include <cstdio>
#include <system_error>

using namespace tintaro;

// Works in stages that can each end the run: options first, then the pick command, then the window
// with its page, about sheet and screenshot, and last the event loop. Returns 2 when a requested
// page or about sheet cannot be shown, 1 when the screenshot cannot be written, and otherwise the
// status of the stage that ended the run.
int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Tintaro"));
    QApplication::setApplicationName(QStringLiteral("tintaro-panel"));
    QApplication::setApplicationVersion(QStringLiteral(TINTARO_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("tintaro-panel"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("tintaro-panel")));

    // QApplication has already taken out the arguments Qt handles itself, such as -platform, so
    // the parser sees only the rest.
    auto parsed = panel::parsePanelOptions(QApplication::arguments());
    if (const auto* end = std::get_if<panel::EndWith>(&parsed))
        return end->status;
    const panel::PanelOptions& options = std::get<panel::PanelOptions>(parsed);
    if (options.darkTheme)
        panel::useDarkTheme(application);
    // Returns before the settings are loaded and the bundles are read, so a pick does not wait for
    // either.
    if (options.pick)
        return panel::runPickCommand(options);
    const panel::PanelSettings remembered = panel::PanelSettings::load();

    // The backend and the host outlive the window, and with it every
    // picker; the host hands its services to each module it loads.
    platform::qt::QtBackend backend;
    const platform::Host host({.backend = &backend});
    const platform::HostServices services = host.services();

    // The error_code overload reports failure as false instead of throwing. A bad folder is only
    // warned about here; the search below still gets the same option.
    std::error_code ignored;
    if (options.pickersDirectory && !std::filesystem::is_directory(*options.pickersDirectory, ignored))
        std::fprintf(stderr, "tintaro-panel: %s is not a folder\n", options.pickersDirectory->c_str());
    panel::PickerModules modules;
    if (const auto directory = panel::findPickersDirectory(options.pickersDirectory))
        modules = panel::loadPickerBundles(*directory, services);
    else
        std::fprintf(stderr, "tintaro-panel: no pickers folder found; only the standard page is shown\n");
    for (const std::string& problem : modules.problems)
        std::fprintf(stderr, "tintaro-panel: skipped %s\n", problem.c_str());

    // The command line wins over the remembered colour, and opaque white stands in when neither is
    // given.
    const platform::Colour colour = options.colour.value_or(
        remembered.colour.value_or(platform::Colour::withCalibratedRed(1.0, 1.0, 1.0, 1.0)));
    // The callback holds the backend by reference and reads its last failure when called, so the
    // backend must stay declared before the window.
    panel::PanelWindow window(modules.modules, colour, [&backend] {
        const auto& failure = backend.qtNibLoader().lastFailure();
        return failure ? failure->message : std::string();
    });

    // The window appears once its first page is there.
    const QString firstPage = window.pageNames().front();
    // Only a page named on the command line is an error when it cannot be shown. A remembered page
    // may belong to a bundle that is no longer loaded, so that case falls back to the first page.
    if (!window.showOnPage(options.page.value_or(remembered.page.value_or(firstPage)))) {
        if (options.page) {
            std::fprintf(stderr, "tintaro-panel: no page named '%s' (pages: %s)\n",
                options.page->toUtf8().constData(), window.pageNames().join(QStringLiteral(", ")).toUtf8().constData());
            return 2;
        }
        window.showOnPage(firstPage);
    }

    QWidget* pictured = &window;
    if (options.openAboutSheet) {
        panel::PickerPage* page = window.pickerPage(window.currentPageName());
        if (!page || !page->showAboutSheet()) {
            std::fprintf(stderr, "tintaro-panel: the %s page has no about sheet\n",
                window.currentPageName().toUtf8().constData());
            return 2;
        }
        // Lets pending events run so that the sheet can appear before it is looked up; with no
        // modal widget active, the window itself stays the one pictured.
        QApplication::processEvents();
        if (QWidget* sheet = QApplication::activeModalWidget())
            pictured = sheet;
    }

    // A screenshot run leaves the remembered colour and page alone.
    if (options.screenshotFile) {
        if (panel::saveScreenshot(*pictured, *options.screenshotFile))
            return 0;
        std::fprintf(stderr, "tintaro-panel: cannot write %s\n", options.screenshotFile->toUtf8().constData());
        return 1;
    }

    const int status = QApplication::exec();
    // Saved after the event loop ends but while the window still exists, since both values are
    // read from it.
    panel::PanelSettings{window.colorPanel().color(), window.currentPageName()}.save();
    return status;
}
