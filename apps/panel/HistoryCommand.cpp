/*
 * Loads the saved settings, turns the remembered colours into texts and has them named with the
 * table found for the pickers directory; without any history it returns 0 before looking for a
 * table.
 */
#include "apps/panel/HistoryCommand.h"

#include "apps/panel/PanelSettings.h"
#include "apps/panel/ToolNaming.h"

#include <QStringList>

#include <string>

namespace tintaro::panel {

int runHistoryCommand(const PanelOptions& options)
{
    const QStringList colours = PanelSettings::load().history.value_or(ColourHistory{}).toTexts();
    if (colours.isEmpty())
        return 0;
    const auto table = namingTable(options.pickersDirectory);
    if (!table)
        return failedCommand(table.error());
    const auto named = nameByTheTool(table.value(), {.json = options.pickJson}, colours);
    if (!named)
        return failedCommand("the history could not be named: " + named.error());
    return named.value();
}

} // namespace tintaro::panel
