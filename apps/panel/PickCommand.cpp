#include "apps/panel/PickCommand.h"

#include "apps/panel/MessageText.h"
#include "apps/panel/ScreenColourPicker.h"
#include "apps/panel/ToolNaming.h"
#include "naming/text/ColourText.h"

#include <QCoreApplication>

#include <cstdio>
#include <optional>
#include <string>

namespace tintaro::panel {

namespace {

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
    const auto table = namingTable(options.pickersDirectory);
    if (!table)
        return fail(table.error());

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

    const std::string colourText = naming::writeColourText(
        outcome->colour.red(), outcome->colour.green(), outcome->colour.blue());
    const auto named = nameByTheTool(table.value(), options.pickJson, {QString::fromStdString(colourText)});
    if (!named)
        return fail("picked " + colourText + ", but it could not be named: " + named.error());
    return named.value();
}

} // namespace tintaro::panel
