#include "apps/panel/PickCommand.h"

#include "apps/cli/Commands.h"
#include "apps/panel/PickersDirectory.h"
#include "apps/panel/ScreenColourPicker.h"
#include "naming/ColourText.h"

#include <QCoreApplication>

#include <cstdio>
#include <optional>
#include <string>
#include <system_error>
#include <string_view>
#include <vector>

namespace tintaro::panel {

namespace {

constexpr const char* tintaroBundle = "Tintaro.colorPicker";

int fail(const std::string& message)
{
    std::fprintf(stderr, "tintaro-panel: %s\n", message.c_str());
    return 1;
}

} // namespace

int runPickCommand(const PanelOptions& options)
{
    // The table first: a pick that cannot be named is not worth asking for.
    const auto directory = findPickersDirectory(options.pickersDirectory);
    if (!directory)
        return fail("no pickers folder found, so no colour table to name the colour with");
    const std::filesystem::path tablePath = *directory / tintaroBundle / "Contents" / "Resources" / "colors.plist";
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

    // Named by the command-line tool's own naming, so that the line is the
    // one `tintaro name --table TABLE COLOUR` prints.
    const std::string colourText = naming::writeColourText(
        outcome->colour.red(), outcome->colour.green(), outcome->colour.blue());
    const std::string table = tablePath.string();
    std::vector<std::string_view> arguments{"name", "--table", table};
    if (options.pickJson)
        arguments.push_back("--json");
    arguments.push_back(colourText);
    return cli::runTintaro(arguments);
}

} // namespace tintaro::panel
