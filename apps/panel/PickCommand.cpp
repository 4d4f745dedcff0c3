/*
 * Runs one screen pick from start to finish without a window: it finds the naming table, chooses a
 * picker, waits in the application's event loop for the outcome, then hands the colour as text to
 * the naming tool. Each step that fails ends the run through failedCommand with its reason.
 */
#include "apps/panel/PickCommand.h"

#include "apps/panel/ScreenColourPicker.h"
#include "apps/panel/ToolNaming.h"
#include "naming/text/ColourText.h"

#include <QCoreApplication>

#include <optional>
#include <string>

namespace tintaro::panel {

int runPickCommand(const PanelOptions& options)
{
    // The table first: a pick that cannot be named is not worth asking for.
    const auto table = namingTable(options.pickersDirectory);
    if (!table)
        return failedCommand(table.error());

    ScreenPickerChoice choice = chooseScreenColourPicker(nullptr);
    if (!choice.picker)
        return failedCommand(choice.unavailableReason.toStdString());

    std::optional<PickOutcome> outcome;
    choice.picker->pick([&outcome](const PickOutcome& ended) {
        outcome = ended;
        QCoreApplication::exit(0);
    });
    // The picker may call back before pick returns. QCoreApplication::exit does nothing while no
    // loop runs, so entering exec then would wait for an exit already spent.
    if (!outcome)
        QCoreApplication::exec();
    if (!outcome || outcome->kind != PickOutcome::Kind::Picked)
        return failedCommand(outcome ? outcome->reason.toStdString() : std::string("the pick did not end"));

    const std::string colourText = naming::writeColourText(
        outcome->colour.red(), outcome->colour.green(), outcome->colour.blue());
    const auto named = nameByTheTool(
        table.value(), {.json = options.pickJson, .describe = options.pickDescribe}, {QString::fromStdString(colourText)});
    if (!named)
        return failedCommand("picked " + colourText + ", but it could not be named: " + named.error());
    return named.value();
}

} // namespace tintaro::panel
