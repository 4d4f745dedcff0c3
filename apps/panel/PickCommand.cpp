#include "apps/panel/PickCommand.h"

#include "apps/panel/MessageText.h"
#include "apps/panel/PickersDirectory.h"
#include "apps/panel/ScreenColourPicker.h"
#include "naming/text/ColourText.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>

#include <cstdio>
#include <optional>
#include <string>
#include <system_error>

namespace tintaro::panel {

namespace {

// Naming one colour takes milliseconds; this only guards against a hang.
constexpr int namingTimeLimitMs = 20'000;

/// `message` quotes paths and reasons from outside: it goes out escaped.
int fail(const std::string& message)
{
    std::fprintf(stderr, "tintaro-panel: %s\n", messageText(message).c_str());
    return 1;
}

} // namespace

int runPickCommand(const PanelOptions& options)
{
    // The table first: a pick that cannot be named is not worth asking for.
    const auto directory = findPickersDirectory(options.pickersDirectory);
    if (!directory)
        return fail("no pickers folder found, so no colour table to name the colour with");
    const std::filesystem::path tablePath = tintaroTablePath(*directory);
    std::error_code unreadable;
    if (!std::filesystem::is_regular_file(tablePath, unreadable))
        return fail("no colour table at " + tablePath.string());

    ScreenPickerChoice choice = chooseScreenColourPicker(nullptr);
    if (!choice.picker)
        return fail(choice.unavailableReason.toStdString());

    std::optional<PickOutcome> outcome;
    choice.picker->pick([&outcome](const PickOutcome& ended) {
        outcome = ended;
        QCoreApplication::exit(0);
    });
    if (!outcome)
        QCoreApplication::exec();
    if (!outcome || outcome->kind != PickOutcome::Kind::Picked)
        return fail(outcome ? outcome->reason.toStdString() : std::string("the pick did not end"));

    // Named by the command-line tool beside us, so that the line is the one
    // `tintaro name --table TABLE COLOUR` prints, whatever it grows to print.
    const QString tool = QCoreApplication::applicationDirPath() + QStringLiteral("/tintaro");
    if (!QFileInfo(tool).isExecutable())
        return fail("the command-line tool that names colours is not at " + tool.toStdString());
    const QString colourText = QString::fromStdString(naming::writeColourText(
        outcome->colour.red(), outcome->colour.green(), outcome->colour.blue()));
    QStringList arguments{QStringLiteral("name"), QStringLiteral("--table"), QString::fromStdString(tablePath.string())};
    if (options.pickJson)
        arguments.append(QStringLiteral("--json"));
    if (options.pickDescribe)
        arguments.append(QStringLiteral("--describe"));
    arguments.append(colourText);
    QProcess naming;
    naming.setProcessChannelMode(QProcess::ForwardedChannels);
    naming.start(tool, arguments);
    if (!naming.waitForFinished(namingTimeLimitMs) || naming.exitStatus() != QProcess::NormalExit) {
        naming.kill();
        naming.waitForFinished();
        return fail("picked " + colourText.toStdString() + ", but it could not be named");
    }
    return naming.exitCode();
}

} // namespace tintaro::panel
