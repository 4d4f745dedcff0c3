#include "apps/panel/HistoryCommand.h"

#include "apps/panel/NameListChoice.h"
#include "apps/panel/PanelSettings.h"
#include "apps/panel/PickersDirectory.h"
#include "platform/PickerFolders.h"

#include <QFileInfo>
#include <QProcess>
#include <QStringList>

#include <cstdio>
#include <string>
#include <system_error>

namespace tintaro::panel {

namespace {

// Naming 32 colours takes milliseconds; this only guards against a hang.
constexpr int namingTimeLimitMs = 20'000;

int fail(const std::string& message)
{
    std::fprintf(stderr, "tintaro-panel: %s\n", message.c_str());
    return 1;
}

} // namespace

int runHistoryCommand(const PanelOptions& options)
{
    const QStringList colours = PanelSettings::load().history.value_or(ColourHistory{}).toTexts();
    if (colours.isEmpty())
        return 0;
    const auto directory = findPickersDirectory(options.pickersDirectory);
    if (!directory)
        return fail("no pickers folder found, so no colour table to name the history with");
    // Named as the page names them, from the list chosen in effect.
    const std::filesystem::path table
        = tintaroTableInEffect(*directory, panelNameLists(PanelSettings::load().nameList.value_or(QString())).inEffect);
    std::error_code unreadable;
    if (!std::filesystem::is_regular_file(table, unreadable))
        return fail("no colour table at " + table.string());
    const auto executable = platform::runningExecutable();
    const QString tool = executable ? QString::fromStdString((executable->parent_path() / "tintaro").string()) : QString();
    if (tool.isEmpty() || !QFileInfo(tool).isExecutable())
        return fail("the command-line tool that names colours is not beside the panel");

    // The lines are the tool's own, so that they are what `tintaro name`
    // prints for the same colours.
    QStringList arguments{QStringLiteral("name"), QStringLiteral("--table"), QString::fromStdString(table.string())};
    if (options.pickJson)
        arguments.append(QStringLiteral("--json"));
    arguments.append(colours);
    QProcess naming;
    naming.setProcessChannelMode(QProcess::ForwardedChannels);
    naming.start(tool, arguments);
    if (!naming.waitForFinished(namingTimeLimitMs) || naming.exitStatus() != QProcess::NormalExit) {
        naming.kill();
        naming.waitForFinished();
        return fail("the history could not be named");
    }
    return naming.exitCode();
}

} // namespace tintaro::panel
