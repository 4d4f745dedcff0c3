/*
 * Finds the colour table to name with, then runs the command-line tool on it and waits for its
 * end. `nameByTheTool` takes the path that `namingTable` gives, and both return a failure as text,
 * which `failedCommand` can print and turn into an exit status.
 */
#include "apps/panel/ToolNaming.h"

#include "apps/panel/MessageText.h"
#include "apps/panel/NameListChoice.h"
#include "apps/panel/PanelSettings.h"
#include "apps/panel/PickersDirectory.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>

#include <cstdio>
#include <system_error>

namespace tintaro::panel {

namespace {

// Naming a few dozen colours takes milliseconds; this only guards against a hang.
constexpr int namingTimeLimitMs = 20'000;

} // namespace

base::Result<std::filesystem::path, std::string> namingTable(const std::optional<std::filesystem::path>& pickersGiven)
{
    const auto folder = findTintaroPickersFolder(pickersGiven);
    if (!folder)
        return std::string("no Tintaro picker bundle found, so no colour table to name colours with");
    // Named as the page names them, from the list chosen in effect.
    std::filesystem::path table
        = tintaroTableInEffect(*folder, panelNameLists(PanelSettings::load().nameList.value_or(QString())).inEffect);
    // With an error code the check does not throw: a path that cannot be examined ends in the same
    // message as a missing file.
    std::error_code unreadable;
    if (!std::filesystem::is_regular_file(table, unreadable))
        return "no colour table at " + table.string();
    return table;
}

base::Result<int, std::string> nameByTheTool(
    const std::filesystem::path& table, ToolNamingForm form, const QStringList& colourTexts)
{
    // Looked for in the panel's own folder, not on PATH; Qt knows that folder only once the
    // application object exists.
    const QString tool = QCoreApplication::applicationDirPath() + QStringLiteral("/tintaro");
    if (!QFileInfo(tool).isExecutable())
        return "the command-line tool that names colours is not at " + tool.toStdString();
    QStringList arguments{QStringLiteral("name"), QStringLiteral("--table"), QString::fromStdString(table.string())};
    if (form.json)
        arguments.append(QStringLiteral("--json"));
    if (form.describe)
        arguments.append(QStringLiteral("--describe"));
    arguments.append(colourTexts);
    QProcess naming;
    naming.setProcessChannelMode(QProcess::ForwardedChannels);
    naming.start(tool, arguments);
    // The wait gives false for a time-out and also for a tool that could not start; a crash ends
    // the wait normally and shows only in the exit status. All three get the same message.
    if (!naming.waitForFinished(namingTimeLimitMs) || naming.exitStatus() != QProcess::NormalExit) {
        naming.kill();
        // Waits for the killed process to end before `naming` is destroyed.
        naming.waitForFinished();
        return std::string("'tintaro name' did not finish");
    }
    // A tool that ran and failed is still a result here: its exit code 2 comes back as the value
    // 2, not as an error text.
    return naming.exitCode();
}

int failedCommand(const std::string& message)
{
    std::fprintf(stderr, "tintaro-panel: %s\n", messageText(message).c_str());
    return 1;
}

} // namespace tintaro::panel
