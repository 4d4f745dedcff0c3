#include "apps/cli/ManPage.h"

#include "apps/cli/Commands.h"

namespace tintaro::cli {

std::string roffEscaped(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    bool lineStart = true;
    for (const char c : text) {
        if (lineStart && (c == '.' || c == '\''))
            out += "\\&";
        if (c == '\\')
            out += "\\e";
        else if (c == '-')
            out += "\\-";
        else
            out += c;
        lineStart = c == '\n';
    }
    return out;
}

namespace {

/// Help text keeps its own line breaks and columns.
std::string preformatted(std::string_view text)
{
    std::string out = ".nf\n";
    out += roffEscaped(text);
    if (!out.ends_with('\n'))
        out += '\n';
    out += ".fi\n";
    return out;
}

} // namespace

std::string manPage(std::string_view version)
{
    std::string page = ".TH TINTARO 1 \"\" \"tintaro " + std::string(version) + "\" \"User Commands\"\n";
    page += ".SH NAME\ntintaro \\- name colours as the Tintaro colour picker does\n";
    page += ".SH SYNOPSIS\n.nf\n";
    for (const Command* command : allSubcommands())
        page += roffEscaped("tintaro " + std::string(command->synopsis)) + "\n";
    page += roffEscaped("tintaro help [SUBCOMMAND] | --help | --version") + "\n.fi\n";
    page += ".SH DESCRIPTION\n";
    page += preformatted(overviewHelp());
    page += ".SH SUBCOMMANDS\n";
    for (const Command* command : allSubcommands()) {
        page += ".SS " + roffEscaped(std::string(command->name)) + "\n";
        page += preformatted(subcommandHelp(*command));
    }
    // The one statement of the escaping rule (base/TextEscape.h applies it).
    page += ".SH ESCAPING\n";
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
    page += ".SH ENVIRONMENT\n";
    page += ".TP\n.B TINTARO_TABLE\nthe default colour table file, when no \\-\\-table is given\n";
    page += ".TP\n.B XDG_DATA_HOME\nwhere your own picker bundle is looked for first (tintaro/pickers)\n";
    page += ".TP\n.B NO_COLOR\nset and not empty: no colour swatches on a terminal (\\-\\-color=always still draws them)\n";
    return page;
}

} // namespace tintaro::cli
