#pragma once

// The texts of the panel's command line, without Qt: --help and the manual
// page tintaro-panel(1) are both made from them, and the option parser
// takes its options from the same table.

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tintaro::panel {

/// One option of the panel's command line.
struct PanelOptionText {
    std::string_view name;        // the long name, without the dashes
    char shortName = '\0';        // '\0': none
    std::string_view valueName;   // empty: the option takes no value
    std::string_view description; // one sentence or two, unwrapped
};

/// Every option, in the order help lists them.
std::span<const PanelOptionText> panelOptionTexts();

/// What the panel is, in one sentence.
std::string_view panelSummary();

/// How the options are written in help: "-h, --help" or "--pickers DIR".
std::string optionUsage(const PanelOptionText& option);

/// One place the panel takes its pickers from or keeps its settings in,
/// for help and the manual page's FILES.
struct PanelPlace {
    std::string where;
    std::string what;
};

/// The folders the panel looks in for picker bundles, in the order they
/// are tried (the first that is a folder is used).
std::vector<PanelPlace> pickersSearchOrder();

/// Where the panel keeps the colour and page it remembers.
PanelPlace settingsPlace();

/// tintaro-panel --help: usage, summary, the options with their texts
/// wrapped under each other, where pickers are looked for and the exit
/// statuses.
std::string panelHelpText();

} // namespace tintaro::panel
