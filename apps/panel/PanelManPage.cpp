/*
 * Builds the roff source of tintaro-panel(1) as one string, section by section from the title to
 * SEE ALSO. The summary, options, picker folders and settings file come from the functions
 * panelHelpText also uses, so a change there reaches both. The exit statuses, environment and
 * examples are worded here and have to be kept up by hand. Strings from those shared functions are
 * escaped on the way in or handed to roffDefinitions, while the literals appended directly already
 * carry their roff escapes.
 */
#include "apps/panel/PanelManPage.h"

#include "apps/panel/PanelOptionTexts.h"
#include "base/RoffText.h"

#include <vector>

namespace tintaro::panel {

using base::RoffDefinition;
using base::roffDefinitions;
using base::roffEscaped;

namespace {

/// "--pickers DIR" as a manual page writes it: the option bold, the value italic.
std::string roffOptionTag(const PanelOptionText& option)
{
    // For the help option this gives \fB\-h\fR, \fB\-\-help\fR and for pickers \fB\-\-pickers\fR
    // \fIDIR\fR. The tag has to stay on one line, because .TP takes exactly the next input line as
    // its tag.
    std::string tag;
    if (option.shortName != '\0')
        tag += "\\fB\\-" + std::string(1, option.shortName) + "\\fR, ";
    // A bare - may be set as a hyphen, which does not match the dash a reader types or searches
    // for; \- stays a minus.
    tag += "\\fB\\-\\-" + base::roffEscaped(option.name) + "\\fR";
    if (!option.valueName.empty())
        tag += " \\fI" + base::roffEscaped(option.valueName) + "\\fR";
    return tag;
}

} // namespace

std::string panelManPage(std::string_view version)
{
    // The man macros take these arguments by position: the empty third one holds the place of the
    // date, so that the version and the manual's title stay fourth and fifth.
    std::string page = ".TH TINTARO\\-PANEL 1 \"\" \"tintaro-panel " + base::roffEscaped(version) + "\" \"User Commands\"\n";
    // Unhyphenated, so that an option reads and is searched for as typed.
    page += ".nh\n";
    page += ".SH NAME\ntintaro\\-panel \\- a colour panel that shows colour picker pages\n";
    page += ".SH SYNOPSIS\n.B tintaro\\-panel\n[\\fIOPTION\\fR]...\n";
    page += ".SH DESCRIPTION\n" + base::roffEscaped(panelSummary()) + "\n";
    // Appended without roffEscaped, so the dashes are escaped by hand. The joined literals form
    // one input line, so no word inside can start a line and be taken for a request.
    page += ".PP\nEach *.colorPicker bundle in the pickers folder becomes a page, next to the panel's own "
            "standard page; every page shows the same colour. The panel remembers the last colour and page "
            "between runs; \\-\\-color and \\-\\-page win over what it remembers.\n";
    page += ".PP\nIt needs a display (X11, or Wayland where Qt has its plug-in), except for \\-\\-help, "
            "\\-\\-version, \\-\\-pick through the desktop portal, and \\-\\-screenshot with "
            "QT_QPA_PLATFORM=offscreen.\n";
    page += ".SH OPTIONS\n";
    for (const PanelOptionText& option : panelOptionTexts())
        page += ".TP\n" + roffOptionTag(option) + "\n" + base::roffEscaped(option.description) + "\n";

    // panelHelpText ends with a shorter wording of the same statuses; a new or changed status has
    // to be entered in both.
    const base::RoffDefinition statuses[] = {
        {"0", "success: the panel was closed, a picture saved, or a colour picked and named"},
        {"1", "there is no display, a pick was cancelled, failed or is impossible, or a picture could not be "
              "saved"},
        {"2", "a usage error: an unknown option, a colour text that is not one, a page that does not exist"},
    };
    // The next .SH follows directly here and below, so this counts on roffDefinitions ending its
    // text with a line break: a request is only recognised at the start of a line.
    page += ".SH \"EXIT STATUS\"\n" + base::roffDefinitions(statuses);

    std::vector<base::RoffDefinition> files;
    for (const PanelPlace& place : pickersSearchOrder())
        files.push_back({place.where, place.what});
    // Listed after the folders, so that these keep their search order from the top.
    const PanelPlace settings = settingsPlace();
    files.push_back({settings.where, settings.what});
    page += ".SH FILES\nPicker bundles are looked for in these folders, in order; each bundle comes from the "
            "first folder that holds one of its name (with its Contents/Info.plist), and a folder that is "
            "missing or holds none is passed over. BINDIR is the folder the program is in.\n";
    page += base::roffDefinitions(files);

    const base::RoffDefinition environment[] = {
        {"XDG_DATA_HOME", "where your own pickers are looked for first (tintaro/pickers); unset or not "
                          "absolute: ~/.local/share"},
        {"XDG_CONFIG_HOME", "where the settings are kept (Tintaro/tintaro-panel.conf); by default ~/.config"},
        {"HOME", "the home folder, for the defaults of the two above"},
        {"DISPLAY, WAYLAND_DISPLAY", "the display the panel shows on; with neither set (and no "
                                     "QT_QPA_PLATFORM), only --help, --version and --pick through the desktop "
                                     "portal work"},
        {"QT_QPA_PLATFORM", "the Qt window system to use, trusted when set: offscreen draws without a display, "
                            "for --screenshot"},
        {"DBUS_SESSION_BUS_ADDRESS", "the session bus on which the desktop portal (org.freedesktop.portal.Desktop) "
                                     "is looked for, to pick a colour from the screen"},
        {"http_proxy, https_proxy, ALL_PROXY, NO_PROXY", "the proxy the Tintaro page's version check goes "
                                                          "through, as libcurl reads them"},
    };
    page += ".SH ENVIRONMENT\n" + base::roffDefinitions(environment);

    const base::RoffDefinition examples[] = {
        {"tintaro-panel --page Tintaro --color '#ff8000'", "opens the panel on the Tintaro page, with an orange"},
        {"QT_QPA_PLATFORM=offscreen tintaro-panel --screenshot page.png", "saves a picture of the panel, with no "
                                                                          "display needed"},
        {"tintaro-panel --pick | cut -f1,2", "picks a colour from the screen and prints its colour text and "
                                             "name, for a desktop shortcut"},
    };
    page += ".SH EXAMPLES\n" + base::roffDefinitions(examples);
    // .BR alternates bold and roman and joins its arguments without a space, which gives a bold
    // tintaro followed by a plain (1).
    page += ".SH \"SEE ALSO\"\n.BR tintaro (1)\n";
    return page;
}

} // namespace tintaro::panel
