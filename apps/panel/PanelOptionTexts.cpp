/*
 * Holds the wording of the panel's command line and lays it out as the --help text. One table of
 * options serves three users: panelHelpText prints it, parsePanelOptions registers its names with
 * Qt's parser, and panelManPage turns it into roff. For each option panelHelpText puts optionUsage
 * in a left column and the wrapped description in a right one, then adds the picker folders and
 * the settings file. Everything here is plain standard C++, since the manual page's generator
 * links it without Qt.
 */
#include "apps/panel/PanelOptionTexts.h"

#include "platform/PickerFolders.h"

#include <algorithm>
#include <array>

namespace tintaro::panel {

namespace {

// The count is part of the type: one row too many does not compile, but one too few does and
// leaves a nameless option at the end. parsePanelOptions looks the options up by these long names,
// so renaming a row means changing the literal there too.
constexpr std::array<PanelOptionText, 12> optionTexts = {{
    {"help", 'h', "", "Show this help and exit."},
    {"version", '\0', "", "Show the version and exit."},
    {"pickers", '\0', "DIR", "Look for picker bundles (*.colorPicker) in DIR first, before the folders "
                             "listed below."},
    {"color", '\0', "TEXT", "Start with this colour, as a colour text such as #ff8000."},
    {"page", '\0', "NAME", "Start on this page: a picker's name (its tool-tip or class) or \"standard\"."},
    {"screenshot", '\0', "FILE", "Show the panel, save a picture of it as PNG to FILE and exit; without a "
                                 "display, run it with QT_QPA_PLATFORM=offscreen. Remembers nothing."},
    {"dark", '\0', "", "Draw the panel in a dark theme, whatever the desktop's theme."},
    {"about", '\0', "", "Open the page's about sheet; with --screenshot, the picture is of the sheet."},
    {"pick", '\0', "", "Pick a colour from the screen (through the desktop portal, else on an X11 screen) "
                       "without showing the panel, print it with its name as 'tintaro name' does (colour "
                       "text, name, the name's colour text, closeness) and exit; 1 when cancelled or "
                       "impossible."},
    {"history", '\0', "", "Print the colours the panel took last (its history), newest first, each named "
                          "as 'tintaro name' names it, and exit; needs no display."},
    {"json", '\0', "", "With --pick or --history: print the naming as JSON, as 'tintaro name --json' does."},
    {"describe", '\0', "", "With --pick: add the colour's description in plain words and its hue family, as "
                           "'tintaro name --describe' does."},
}};

// Descriptions start after 23 characters, which leaves 79 - 23 = 56 for the text on each line.
constexpr std::size_t helpWidth = 79;
constexpr std::size_t descriptionColumn = 23;

/// `text` broken at spaces into lines of at most `width` after `indent`
/// spaces; the first line's indent is the caller's.
std::string wrapped(std::string_view text, std::size_t indent, std::size_t width)
{
    // Fills each line greedily, word by word. column counts bytes, so text beyond ASCII would wrap
    // earlier than it looks.
    std::string out;
    std::size_t column = indent;
    bool lineEmpty = true;
    while (!text.empty()) {
        // For the last word find gives npos, and min turns that into the rest of the text.
        const std::size_t end = std::min(text.find(' '), text.size());
        const std::string_view word = text.substr(0, end);
        // Skips the space as well; after the last word there is none, and removing more than the
        // view holds would be undefined.
        text.remove_prefix(std::min(end + 1, text.size()));
        // The 1 is the space before the word: at column 70 a word of 8 just fits a width of 79,
        // and one of 9 moves down. On an empty line no break is made, so a word longer than the
        // whole line stands alone instead of looping or being cut.
        if (!lineEmpty && column + 1 + word.size() > width) {
            out += '\n';
            out.append(indent, ' ');
            column = indent;
            lineEmpty = true;
        }
        if (!lineEmpty) {
            out += ' ';
            ++column;
        }
        out += word;
        column += word.size();
        lineEmpty = false;
    }
    return out;
}

} // namespace

std::span<const PanelOptionText> panelOptionTexts()
{
    // The span points into a constant with static lifetime, so callers may keep it and the views
    // in it.
    return optionTexts;
}

std::string_view panelSummary()
{
    return "A colour panel that loads colour picker pages (*.colorPicker bundles).";
}

std::string optionUsage(const PanelOptionText& option)
{
    std::string usage;
    if (option.shortName != '\0') {
        usage += '-';
        usage += option.shortName;
        usage += ", ";
    }
    usage += "--";
    usage += option.name;
    if (!option.valueName.empty()) {
        usage += ' ';
        usage += option.valueName;
    }
    return usage;
}

std::vector<PanelPlace> pickersSearchOrder()
{
    using Kind = platform::PickerFolderPlace::Kind;
    const auto whatHolds = [](Kind kind) -> std::string {
        // Without a default the compiler can warn when a new Kind has no text here; at run time
        // such a kind would be shown with an empty description.
        switch (kind) {
        case Kind::User:
            return "your own pickers (by default ~/.local/share/tintaro/pickers)";
        case Kind::BuildTree:
            return "the pickers of the build tree the panel was built in";
        case Kind::BesideProgram:
            return "installed pickers beside the program's folder BINDIR";
        case Kind::CompiledIn:
            return "the installed pickers";
        }
        return {};
    };
    // The folder of --pickers is put in by hand because it comes from the command line, and it
    // goes first because it is tried first.
    std::vector<PanelPlace> places = {{"--pickers DIR", "the folder given"}};
    // The folders the search goes through, as it has them.
    for (const platform::PickerFolderPlace& place : platform::pickerFolderPlaces())
        places.push_back({place.written, whatHolds(place.kind)});
    return places;
}

PanelPlace settingsPlace()
{
    // Written with the variable unexpanded, for reading only. The real path is made by
    // settingsFile in PanelSettings.cpp, and the two have to name the same file.
    return {"$XDG_CONFIG_HOME/Tintaro/tintaro-panel.conf",
        "the last colour and page, remembered between runs, and the name list the Tintaro page names from "
        "(nameList: a key 'tintaro names' lists; by default in ~/.config)"};
}

std::string panelHelpText()
{
    std::string text = "usage: tintaro-panel [OPTION]...\n\n";
    text += panelSummary();
    text += "\n\nOptions:\n";
    for (const PanelOptionText& option : optionTexts) {
        std::string line = "  " + optionUsage(option);
        // At least two spaces must separate the columns. "  --screenshot FILE" is 19 long, 21 with
        // the gap, so it is padded by 4 to column 23; a usage longer than 21 puts its description
        // on the next line.
        if (line.size() + 2 > descriptionColumn) {
            line += '\n';
            line.append(descriptionColumn, ' ');
        } else {
            line.append(descriptionColumn - line.size(), ' ');
        }
        // Both branches leave the line at descriptionColumn, which is what wrapped expects of its
        // caller.
        text += line + wrapped(option.description, descriptionColumn, helpWidth) + '\n';
    }
    text += "\nPicker bundles: each from the first of these folders that holds a bundle of\n"
            "its name (BINDIR is the folder of the program):\n";
    // Folder names get a line of their own, as they may be longer than the option column. The 6
    // given to wrapped matches the six spaces written before it.
    for (const PanelPlace& place : pickersSearchOrder())
        text += "  " + place.where + "\n      " + wrapped(place.what, 6, helpWidth) + '\n';
    const PanelPlace settings = settingsPlace();
    text += "\nSettings: " + settings.where + "\n      " + wrapped(settings.what, 6, helpWidth) + '\n';
    text += "\nExit status: 0 on success; 1 when there is no display, a pick was cancelled or\n"
            "failed, or a picture could not be saved; 2 for a usage error.\n";
    return text;
}

} // namespace tintaro::panel
