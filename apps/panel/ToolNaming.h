#pragma once

// What the panel's commands that print a naming (--pick, --history) share:
// the table they name with, the command-line tool that names, and how they
// say they failed.

#include "base/Result.h"

#include <QStringList>

#include <filesystem>
#include <optional>
#include <string>

namespace tintaro::panel {

/// The colour table the panel's printed namings use: the list chosen in
/// the settings, or else the table of the Tintaro
/// bundle the panel loads (a `--pickers` folder first, then the usual
/// folders); or why there is none.
base::Result<std::filesystem::path, std::string> namingTable(const std::optional<std::filesystem::path>& pickersGiven);

/// How the tool's lines are written: as JSON, with descriptions.
struct ToolNamingForm {
    bool json = false;
    bool describe = false;
};

/// Runs `tintaro name --table TABLE [--json] [--describe] COLOUR...` by the command-line
/// tool beside the panel, its output and messages the panel's own, so that
/// the lines are what `tintaro name` prints for the same colours, whatever
/// it grows to print. Gives the tool's exit status, or why it did not run
/// or end.
base::Result<int, std::string> nameByTheTool(
    const std::filesystem::path& table, ToolNamingForm form, const QStringList& colourTexts);

/// Says `message` on standard error, escaped (it quotes paths and reasons
/// from outside), and gives the exit status of a command that failed: 1.
int failedCommand(const std::string& message);

} // namespace tintaro::panel
