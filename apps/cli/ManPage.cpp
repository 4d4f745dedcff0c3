/*
 * Assembles the roff source of the manual page as one string, section by section. Subcommands,
 * help topics and the table's search order are read from the same lists the program itself uses,
 * so the page follows them; exit statuses, environment variables, examples and the escaping rule
 * are written out here. Roff recognises a request such as .SH only at the start of a line, so each
 * piece has to end with a line ending before the next is added.
 */
#include "apps/cli/ManPage.h"

#include "apps/cli/BundleSearchText.h"
#include "apps/cli/Commands.h"
#include "apps/cli/HelpTopics.h"
#include "base/RoffText.h"

#include <vector>

namespace tintaro::cli {

using base::RoffDefinition;
using base::roffDefinitions;
using base::roffEscaped;
using base::roffPreformatted;

std::string manPage(std::string_view version)
{
    // The empty argument is the page's date. The version goes into a quoted roff argument as it
    // is, so it must hold no quote or backslash.
    std::string page = ".TH TINTARO 1 \"\" \"tintaro " + std::string(version) + "\" \"User Commands\"\n";
    // Unhyphenated, so that an option reads and is searched for as typed.
    page += ".nh\n";
    // The C++ literal's doubled backslash leaves \- in the page, which roff prints as a minus
    // sign; man page indexers look for it between name and description.
    page += ".SH NAME\ntintaro \\- name colours as the Tintaro colour picker does\n";
    // Filling is off from .nf to .fi, so each synopsis stays on its own line instead of being
    // joined into a paragraph.
    page += ".SH SYNOPSIS\n.nf\n";
    for (const Command* command : allSubcommands())
        page += base::roffEscaped("tintaro " + std::string(command->synopsis)) + "\n";
    page += base::roffEscaped("tintaro help [SUBCOMMAND] | --help | --version") + "\n.fi\n";
    page += ".SH DESCRIPTION\n";
    page += base::roffPreformatted(overviewHelp());
    page += ".SH SUBCOMMANDS\n";
    for (const Command* command : allSubcommands()) {
        page += ".SS " + base::roffEscaped(std::string(command->name)) + "\n";
        page += base::roffPreformatted(subcommandHelp(*command));
    }
    // The quotes make the two words one argument of the heading macro.
    page += ".SH \"HELP TOPICS\"\n";
    for (const HelpTopic& topic : helpTopics()) {
        page += ".SS " + roffEscaped(std::string(topic.name)) + "\n";
        page += roffPreformatted(topic.text);
    }

    const base::RoffDefinition statuses[] = {
        {"0", "success"},
        {"1", "some input was bad, a file could not be used, or the bundle was not found"},
        {"2", "a usage error: the command line itself was wrong"},
    };
    page += ".SH \"EXIT STATUS\"\n" + base::roffDefinitions(statuses);

    // The places are added in search order, which the sentence below relies on when it speaks of
    // the first that is there.
    std::vector<base::RoffDefinition> files;
    for (const SearchPlace& place : tableSearchOrder())
        files.push_back({place.where, place.what});
    page += ".SH FILES\nThe colour table comes from the first of these that is there; in a bundle, it is "
            "Contents/Resources/colors.plist. BINDIR is the folder the program is in. The tool keeps no "
            "settings.\n";
    page += base::roffDefinitions(files);
    // This text is raw roff: .PP starts a new paragraph, which ends the indentation of the
    // definition list before it.
    page += ".PP\nThe name lists --names chooses from ('tintaro names' lists them) are their index LISTS and one "
            "property list each, in BINDIR/../share/tintaro/names, else in the folder compiled in, "
            "DATADIR/tintaro/names.\n";

    const base::RoffDefinition environment[] = {
        {"TINTARO_TABLE", "the colour table file, when no --table is given"},
        {"XDG_DATA_HOME", "where your own copy of the picker's bundle is looked for first (tintaro/pickers); "
                          "unset or not absolute: ~/.local/share"},
        {"HOME", "the home folder, for the default of XDG_DATA_HOME"},
        {"NO_COLOR", "set and not empty: no colour swatches on a terminal (--color=always still draws them)"},
        {"TERM", "dumb: no colour swatches either (--color=always still draws them)"},
        {"http_proxy, https_proxy, ALL_PROXY, NO_PROXY", "the proxy the version check (check-update) goes "
                                                          "through, as libcurl reads them"},
    };
    page += ".SH ENVIRONMENT\n" + base::roffDefinitions(environment);

    // In the printf example the doubled backslash leaves \n as typed text, for the shell's printf
    // to turn into line endings.
    const base::RoffDefinition examples[] = {
        {"tintaro name '#ff8000'", "names one colour: its colour text, the name, the name's colour text and "
                                   "the closeness, separated by tabs"},
        {"tintaro name --json 25,25,112", "the same as a JSON object"},
        {"printf '#191970\\n#f28500\\n' | tintaro name", "names one colour per line of standard input"},
        {"tintaro complete Dark", "the names the picker offers as you type Dark"},
        {"tintaro check-table my-colours.plist", "checks a colour table of your own before you use it"},
    };
    page += ".SH EXAMPLES\n" + base::roffDefinitions(examples);

    // The one statement of the escaping rule (base/TextEscape.h applies it).
    page += ".SH ESCAPING\n";
    // Written directly as roff, since its escapes must take effect: \e prints one backslash, so
    // \et shows as \t, \e\e as two backslashes and \exNN as \xNN. \(em is a dash, and \fB and \fR
    // switch to bold and back. A plain \t here would be read by roff as a tab instead of being
    // shown.
    page += "Texts from outside \\(em colour names, inputs, file names, texts from the network \\(em "
            "are shown, in text output and in messages, so that they can neither steer the terminal "
            "nor reorder or hide part of a line: a tab, line feed and carriage return as \\et, \\en "
            "and \\er, a backslash as \\e\\e, and as \\exNN each byte of a control character "
            "(U+0000 to U+001F, U+007F to U+009F), of a bidirectional control (U+061C, U+200E, U+200F, "
            "U+202A to U+202E, U+2066 to U+2069), of a zero\\-width character (U+200B to U+200D, "
            "U+2060, U+FEFF), and each byte that is not part of valid UTF\\-8. "
            "So \\exNN always stands for one byte of the text. "
            "\\fBtintaro\\-panel\\fR writes its messages by the same rule. "
            "\\fB\\-\\-json\\fR output escapes the same characters with JSON's own \\euXXXX, "
            "and \\fBcheck\\-table\\fR notes every name that holds one of them.\n";
    return page;
}

} // namespace tintaro::cli
