// tintaro-panel: a colour panel that hosts picker pages from bundles.

#include "apps/panel/ColourClipboard.h"
#include "apps/panel/ContrastRow.h"
#include "apps/panel/DarkTheme.h"
#include "apps/panel/HistoryCommand.h"
#include "apps/panel/HistoryStrip.h"
#include "apps/panel/MessageText.h"
#include "apps/panel/NameListChoice.h"
#include "apps/panel/NameListChooser.h"
#include "apps/panel/PanelColour.h"
#include "apps/panel/PanelColourReader.h"
#include "apps/panel/PanelOptions.h"
#include "apps/panel/PanelScreenshot.h"
#include "apps/panel/PanelSettings.h"
#include "apps/panel/PanelWindow.h"
#include "apps/panel/PickCommand.h"
#include "apps/panel/PickerBundleLoader.h"
#include "apps/panel/PickersDirectory.h"
#include "apps/panel/WatchedBackend.h"
#include "apps/panel/WindowSystemCheck.h"
#include "platform/Host.h"
#include "platform/fetch/FetchWarmUp.h"
#include "platform/qt/QtBackend.h"

#include <QApplication>
#include <QCoreApplication>
#include <QIcon>
#include <QStringList>

#include <cstdio>
#include <optional>
#include <string>
#include <system_error>

using namespace tintaro;

namespace {

/// The arguments as Qt would hand them over, read before any application
/// object is made.
QStringList commandLine(int argc, char** argv)
{
    QStringList arguments;
    for (int index = 0; index < argc; ++index)
        arguments.append(QString::fromLocal8Bit(argv[index]));
    return arguments;
}

void nameTheApplication()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Tintaro"));
    QCoreApplication::setApplicationName(QStringLiteral("tintaro-panel"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TINTARO_VERSION));
}

} // namespace

int main(int argc, char** argv)
{
    // The command line first: help, version and usage errors need no window system.
    auto parsed = panel::parsePanelOptions(commandLine(argc, argv));
    if (const auto* end = std::get_if<panel::EndWith>(&parsed))
        return end->status;
    const panel::PanelOptions& options = std::get<panel::PanelOptions>(parsed);

    // The history is settings and a naming: no window system at all.
    if (options.history) {
        QCoreApplication application(argc, argv);
        nameTheApplication();
        return panel::runHistoryCommand(options);
    }

    std::optional<std::string> noWindowSystem = panel::missingWindowSystem();
    // A display that is set but does not answer would end the run as Qt
    // starts; a pick can do without it.
    if (!noWindowSystem && options.pick)
        noWindowSystem = panel::unansweredDisplay();
    if (noWindowSystem && options.pick) {
        // The desktop portal is on the session bus, whatever the display.
        QCoreApplication application(argc, argv);
        nameTheApplication();
        return panel::runPickCommand(options);
    }
    if (noWindowSystem) {
        std::fprintf(stderr, "tintaro-panel: %s\n", noWindowSystem->c_str());
        return 1;
    }

    // The Tintaro page checks for a newer version while it is provided,
    // before the first frame: the fetch library loads beside Qt's start.
    std::optional<platform::FetchWarmUp> fetchWarmUp;
    if (TINTARO_PAGE_CHECKS_FOR_UPDATES && !options.pick)
        fetchWarmUp.emplace();

    panel::WindowSystemStartGuard startGuard;
    QApplication application(argc, argv);
    startGuard.started();
    nameTheApplication();
    QApplication::setDesktopFileName(QStringLiteral("org.example.tintaro.Panel"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("org.example.tintaro.Panel")));

    if (options.darkTheme)
        panel::useDarkTheme(application);
    if (options.pick)
        return panel::runPickCommand(options);
    const panel::PanelSettings remembered = panel::PanelSettings::load();

    std::error_code ignored;
    if (options.pickersDirectory && !std::filesystem::is_directory(*options.pickersDirectory, ignored))
        std::fprintf(stderr, "tintaro-panel: %s is not a folder\n", panel::messageText(options.pickersDirectory->string()).c_str());
    const auto directory = panel::findTintaroPickersFolder(options.pickersDirectory);

    // The Tintaro page names from the list the settings choose: the bundle
    // service answers its colour table with that list's.
    const panel::PanelNameLists nameLists = panel::panelNameLists(remembered.nameList.value_or(QString()));
    const panel::NameListInEffect& namesInEffect = nameLists.inEffect;
    std::optional<std::filesystem::path> tintaroTable;
    if (directory)
        tintaroTable = panel::tintaroTableInEffect(*directory, namesInEffect);

    // The backend and the host outlive the window, and with it every
    // picker; the host hands its services to each module it loads.
    platform::qt::QtBackend qtBackend;
    panel::WatchedBackend backend(qtBackend);
    const platform::Host host({.backend = &backend,
        .resourceAnswers = directory
            ? panel::colourTableAnswers(*directory / "Tintaro.colorPicker", namesInEffect)
            : std::vector<platform::ResourceAnswer>{}});
    const platform::HostServices services = host.services();

    const panel::PickerModules modules
        = panel::loadPickerBundles(panel::pickersDirectoryCandidates(options.pickersDirectory), services);
    if (modules.modules.empty() && modules.problems.empty())
        std::fprintf(stderr, "tintaro-panel: no picker bundles found; only the standard page is shown\n");
    for (const std::string& problem : modules.problems)
        std::fprintf(stderr, "tintaro-panel: skipped %s\n", panel::messageText(problem).c_str());

    std::optional<platform::Colour> given = options.colour;
    if (options.colourText) {
        // A name, perhaps, of the table the Tintaro page names from.
        const panel::PanelColourReader reader(tintaroTable);
        const std::optional<QColor> named = reader.read(*options.colourText);
        if (!named) {
            std::fprintf(stderr, "tintaro-panel: --color '%s': %s\nTry 'tintaro-panel --help'.\n",
                panel::messageText(options.colourText->toStdString()).c_str(),
                panel::messageText(reader.whyNot(*options.colourText)).c_str());
            return 2;
        }
        given = panel::panelColourOf(*named);
    }
    const platform::Colour colour
        = given.value_or(remembered.colour.value_or(platform::Colour::withCalibratedRed(1.0, 1.0, 1.0, 1.0)));
    panel::PanelWindow window(modules.modules, colour, [&backend] { return backend.takeLayoutFailure(); });

    // A screenshot shows the window at the size its page asks for.
    if (remembered.geometry && !options.screenshotFile)
        window.restoreRememberedGeometry(*remembered.geometry);
    if (remembered.contrastAgainst)
        window.contrast()->setAgainst(*remembered.contrastAgainst);
    if (remembered.history)
        window.history()->setHistory(*remembered.history);
    if (remembered.copyForm)
        window.clipboard().setCopyForm(*remembered.copyForm);
    if (tintaroTable)
        window.useTintaroTable(QCoreApplication::applicationDirPath() + QStringLiteral("/tintaro"), *tintaroTable);
    const auto saveChoice = [](const QString& key) { panel::PanelSettings::saveNameList(key); };
    window.offerNameLists(nameLists.indexRead
            ? new panel::NameListChooser(nameLists.index ? &*nameLists.index : nullptr, namesInEffect, saveChoice)
            : new panel::NameListChooser(
                panel::NameListChooser::IndexReader(panel::installedNameLists), namesInEffect, saveChoice));

    // The window appears once its first page is there.
    const QString firstPage = window.pageNames().front();
    if (!window.showOnPage(options.page.value_or(remembered.page.value_or(firstPage)))) {
        if (options.page) {
            std::fprintf(stderr, "tintaro-panel: no page named '%s' (pages: %s)\n",
                panel::messageText(*options.page).c_str(),
                panel::messageText(window.pageNames().join(QStringLiteral(", "))).c_str());
            return 2;
        }
        window.showOnPage(firstPage);
    }

    QWidget* pictured = &window;
    if (options.openAboutSheet) {
        panel::PickerPage* page = window.pickerPage(window.currentPageName());
        if (!page || !page->showAboutSheet()) {
            std::fprintf(stderr, "tintaro-panel: the %s page has no about sheet\n",
                panel::messageText(window.currentPageName()).c_str());
            return 2;
        }
        QApplication::processEvents();
        if (QWidget* sheet = QApplication::activeModalWidget())
            pictured = sheet;
    }

    // A screenshot run leaves the remembered colour and page alone.
    if (options.screenshotFile) {
        if (panel::saveScreenshot(*pictured, *options.screenshotFile))
            return 0;
        std::fprintf(stderr, "tintaro-panel: cannot write %s\n", panel::messageText(*options.screenshotFile).c_str());
        return 1;
    }

    const int status = QApplication::exec();
    window.takeColourIntoHistory();
    panel::PanelSettings{.colour = window.colorPanel().color(),
        .page = window.currentPageName(),
        .geometry = window.saveGeometry(),
        .contrastAgainst = window.contrast()->against(),
        .history = window.history()->history(),
        .copyForm = window.clipboard().copyForm()}
        .save();
    return status;
}
