#pragma once

#include "platform/Colour.h"

#include <QString>
#include <QStringList>

#include <filesystem>
#include <optional>
#include <variant>

namespace tintaro::panel {

/// What the command line asks of the panel.
struct PanelOptions {
    std::optional<std::filesystem::path> pickersDirectory;
    std::optional<platform::Colour> colour;
    /// A --color text no colour form reads: perhaps a name of the Tintaro
    /// bundle's table, to be read with it.
    std::optional<QString> colourText;
    std::optional<QString> page;
    std::optional<QString> screenshotFile;
    bool darkTheme = false;     // --dark
    bool openAboutSheet = false; // --about
    bool pick = false;      // pick one colour from the screen, print its naming, end
    bool pickJson = false;  // ... as JSON (also for --history)
    bool pickDescribe = false;  // ... with the colour's description and hue family
    bool history = false;   // print the history named, end
};

/// The process is to end at once with this status (after --help,
/// --version or a usage error, which have been printed already).
struct EndWith {
    int status;
};

/// Parses the arguments (the program name first). Usage errors end with 2.
std::variant<PanelOptions, EndWith> parsePanelOptions(const QStringList& arguments);

} // namespace tintaro::panel
