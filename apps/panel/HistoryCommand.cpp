#include "apps/panel/HistoryCommand.h"

#include "apps/panel/MessageText.h"
#include "apps/panel/PanelSettings.h"
#include "apps/panel/ToolNaming.h"

#include <QStringList>

#include <cstdio>
#include <string>

namespace tintaro::panel {

namespace {

/// `message` quotes paths from outside: it goes out escaped.
int fail(const std::string& message)
{
    std::fprintf(stderr, "tintaro-panel: %s\n", messageText(message).c_str());
    return 1;
}

} // namespace

int runHistoryCommand(const PanelOptions& options)
{
    const QStringList colours = PanelSettings::load().history.value_or(ColourHistory{}).toTexts();
    if (colours.isEmpty())
        return 0;
    const auto table = namingTable(options.pickersDirectory);
    if (!table)
        return fail(table.error());
    const auto named = nameByTheTool(table.value(), options.pickJson, colours);
    if (!named)
        return fail("the history could not be named: " + named.error());
    return named.value();
}

} // namespace tintaro::panel
