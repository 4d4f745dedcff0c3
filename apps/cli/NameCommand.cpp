// tintaro name: the nearest colour names, by the picker's own search.

#include "apps/common/ColourInput.h"
#include "apps/cli/ColourNamer.h"
#include "apps/cli/Commands.h"
#include "apps/cli/Diagnostics.h"
#include "apps/cli/NamingOptions.h"
#include "apps/cli/OutputBuffer.h"
#include "apps/cli/StandardInputNaming.h"
#include "apps/cli/Swatch.h"
#include "apps/cli/TableChoice.h"
#include "apps/cli/TableSource.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>

namespace tintaro::cli {

namespace {

// The true in a spec marks an option that takes a value, and the letter is its short form. runName
// looks up color and ignore-case by the same strings as here, so a rename has to be made in both
// places; the shared specs are read through their own name member instead.
constexpr OptionSpec nameOptions[] = {
    {"help", false},
    tableOption,
    namesOption,
    jsonOption,
    topOption,
    {"ignore-case", false, 'i'},
    metricOption,
    {"color", true},
    describeOption,
};

// Everything that can be judged from the arguments alone is checked before the table is opened, so
// a usage error costs no table load and leaves standard output untouched. A bad colour is
// different: it is found during naming, lowers the exit status and does not stop the colours after
// it.
int runName(const Command& command, const ParsedArguments& arguments, const Context& context)
{
    // On failure the message has been reported already and the error holds the exit status, which
    // is handed on as it is.
    auto read = readNamingOptions(command, arguments);
    if (!read)
        return read.error();
    ColourNamer::Settings settings = read.value();
    ColourMode colourMode = ColourMode::Auto;
    // Without --color the mode stays Auto, and whether swatches appear is settled further down,
    // once the output is known to be a terminal or not.
    if (const auto mode = arguments.value("color")) {
        const auto named = colourModeNamed(*mode);
        if (!named)
            return usageError(&command, "--color takes auto, always or never, not " + quotedText(*mode));
        colourMode = *named;
    }

    const auto& colours = arguments.positionals();
    // Counts the arguments that are exactly "-". In "red - blue -" that is 2, which is refused
    // before anything is read.
    const auto dashes = std::count(colours.begin(), colours.end(), "-");
    if (dashes > 1)
        return usageError(&command, "standard input (-) can be read only once");
    // Standard input cannot hold both the table and the colours.
    if (!arguments.has("names") && TableSource::chosenFile(arguments.value("table")) == "-"
        && (colours.empty() || dashes > 0)) {
        // The table's source may be "-" through the option or through the environment, so the
        // message names the one in effect. "tintaro name -t -" ends here because it has no
        // colours, and "-t - red -" because of the second dash, while "-t - red" passes. With
        // --names the test is not made, as the chosen list takes the table's place.
        const char* given = arguments.value("table") ? "--table -" : "TINTARO_TABLE=-";
        return usageError(&command,
            std::string(given) + " reads the table from standard input: give the colours as arguments");
    }

    // The source stays in scope until the function returns, because the searches below are built
    // from the table it gives out.
    const auto source = openChosenTable(command, arguments, context);
    if (!source)
        return source.error();

    // Made before the swatch decision, which asks it whether the descriptor is a terminal. It is
    // also declared before the namer that writes to it, so it is destroyed after the namer.
    OutputBuffer out(STDOUT_FILENO);
    // Swatches are for people: JSON stays plain.
    settings.swatches = !settings.json && swatchesWanted(colourMode, out.isTerminal());
    // Set here and not in readNamingOptions, since tintaro scan has no such option. Both this and
    // the swatch setting must be in place before the namer is made from the settings.
    settings.ignoreCase = arguments.has("ignore-case");
    // Owns both searches. The pointer and the reference taken from it below are valid only as long
    // as this object lives, so it must outlive the main namer and those made for standard input.
    const NamingSearches searches(source->table(), settings.metric);
    // Null for the rgb metric, which tells the namer that there is no perceptual search to use.
    const naming::PerceptualSearch* search = searches.perceptual();
    const naming::RgbSearch& rgb = searches.rgb();
    ColourNamer namer(rgb, settings, search, out);
    // Names the lines of standard input with the main namer, and hands over a factory for further
    // ones. A namer from the factory shares the settings and the two searches, so no search is
    // built again, but it writes to the output it is given and gets a string for its refusals,
    // which the main namer is made without. The captures are references to locals of runName, so
    // the factory must not be kept beyond this call.
    const auto nameLines = [&] {
        return nameStandardInput(namer, out, [&](OutputBuffer& shareOut, std::string& refusals) {
            return std::make_unique<ColourNamer>(rgb, settings, search, shareOut, &refusals);
        });
    };
    bool allGood = true;
    if (colours.empty()) {
        allGood = nameLines();
    } else {
        // Counts every argument, "-" included, and is raised before use, so that messages count
        // from 1: in "red - blu" the bad colour is argument 3.
        uint64_t position = 0;
        // The naming call stands to the left of && so that it runs even when allGood is already
        // false. With the operands swapped, the first bad colour would keep all later ones from
        // being named.
        for (const std::string_view colour : colours) {
            ++position;
            // "-" stands for the lines of standard input, named in its place.
            allGood = (colour == "-" ? nameLines() : namer.name(colour, {"argument", position})) && allGood;
            // The buffer drops everything after a failed write, so naming more colours would be
            // work without a result. The flush below turns the error into the exit status.
            if (out.error() != 0)
                break;
        }
    }
    // Flushed by hand although the destructor would do it too: by then the exit status is already
    // chosen, and a full disk or a closed pipe could no longer change it.
    if (!flushOutput(out))
        return exitFailure;
    return allGood ? exitSuccess : exitFailure;
}

} // namespace

// The members are given by position, and the first four are all text, so two of them swapped would
// still compile. The upper limit of --top is written out in the help but comes from maxCount in
// the error message, so both change together. The exit statuses listed at the end are those
// runName returns.
const Command nameCommand{
    "name",
    "name [-t FILE | --names LIST] [-j] [-n N] [-i] [--metric M] [--describe] [--color WHEN] [--] [COLOUR...]",
    "Names each colour with the nearest entry of the colour table.",
    "A COLOUR is hexadecimal (#rrggbb, #rgb, #rrggbbaa, #rgba, the #\n"
    "optional), R,G,B or R G B (0-255), any CSS colour (rgb(), hsl(), hwb(),\n"
    "lab(), lch(), oklab(), oklch(), color(), the CSS colour names) or a\n"
    "colour name of the table; 'tintaro help colours' lists every form and\n"
    "how it is read. Put -- before a colour that begins with -.\n"
    "\n"
    "With no COLOUR, or where a COLOUR is -, reads one colour per line from\n"
    "standard input and answers line by line; blank lines are skipped (but\n"
    "counted for line numbers), a line ending \\r\\n is taken like \\n.\n"
    "\n"
    "Output, one line per colour, fields separated by tabs:\n"
    "  INPUT  NAME  NAME_HEX  CLOSENESS\n"
    "where NAME_HEX is the entry's colour text as the table stores it and\n"
    "CLOSENESS the picker's closeness: 100 is the very colour; it falls with\n"
    "the squared RGB distance, on a scale that grows with the table's grid\n"
    "spacing (the larger the table, the faster it falls), and goes below 0 for\n"
    "far colours. A tab, line break, backslash or control character in a\n"
    "field is written as an escape (\\t, \\n, \\\\, \\xNN, \\u00NN). On a terminal\n"
    "each line begins with a swatch of the colour and one of the named colour.\n"
    "\n"
    "Options:\n"
    "  -t, --table FILE   name from the colour table FILE instead of the\n"
    "                     default one (see 'tintaro --help'): a property list\n"
    "                     (XML or binary), JSON ({\"name\": \"#rrggbb\", ...},\n"
    "                     {\"#rrggbb\": \"name\", ...} or [{\"name\": ...,\n"
    "                     \"hex\": ...}, ...], a colour also as [r, g, b] or\n"
    "                     {\"r\": r, \"g\": g, \"b\": b}), CSV or TSV with a\n"
    "                     header naming \"name\" and \"hex\" columns, or a GIMP\n"
    "                     palette (.gpl; an unnamed colour is named by its\n"
    "                     colour text), told apart by content ('tintaro\n"
    "                     check-table FILE' says how); - reads it from\n"
    "                     standard input\n"
    "  --names LIST       name from LIST, one of the name lists that come with\n"
    "                     Tintaro ('tintaro names' lists them; css is the\n"
    "                     picker's own table, whatever TINTARO_TABLE says);\n"
    "                     not with --table\n"
    "  -n, --top N        the N nearest entries (1 to 1000000000; never more\n"
    "                     than the table holds), nearest first, equally near\n"
    "                     ones in table order, one line each:\n"
    "                       INPUT  RANK  NAME  NAME_HEX  DISTANCE  CLOSENESS\n"
    "                     DISTANCE is the squared RGB distance\n"
    "  -j, --json         one JSON object per line instead, with input, r, g,\n"
    "                     b, hex, alpha (when given), then the nearest entry's\n"
    "                     name, name_hex, distance, closeness and exact; --top\n"
    "                     adds \"nearest\", an array of such entries (name,\n"
    "                     name_hex, distance, closeness, exact), nearest first,\n"
    "                     whose first element repeats the fields above. A\n"
    "                     refused colour gives {\"input\": ..., \"error\": ...}.\n"
    "                     A CSS colour outside sRGB adds \"gamut_mapped\": true\n"
    "                     after alpha (the member is left out otherwise)\n"
    "  -i, --ignore-case  a colour name of the table in any case (the first\n"
    "                     such name in table order)\n"
    "  --metric M         how nearness is measured: rgb (the default: the\n"
    "                     picker's squared RGB distance and its closeness),\n"
    "                     oklab (Euclidean distance in OKLab) or ciede2000 (CIE\n"
    "                     Delta E 2000 on CIE Lab, D65 white). With oklab or\n"
    "                     ciede2000, DISTANCE takes the place of CLOSENESS\n"
    "                     (four decimals; --top lines end with it) and JSON\n"
    "                     gives that distance, a \"metric\" member and no\n"
    "                     closeness\n"
    "  --describe         end each line with two fields, DESCRIPTION and\n"
    "                     FAMILY: the colour in plain words, as the ISCC-NBS\n"
    "                     designations say it (\"vivid reddish orange\",\n"
    "                     \"dark grayish blue\", \"pinkish white\"), and its\n"
    "                     hue family, the description's noun: pink, red,\n"
    "                     orange, brown, yellow, olive, green, blue, violet,\n"
    "                     purple, white, gray or black. JSON ends each object\n"
    "                     with \"description\" and \"family\"\n"
    "  --color WHEN       swatches: auto (on a terminal, unless NO_COLOR is\n"
    "                     set and TERM is not dumb), always or never\n"
    "  -h, --help         this help\n"
    "Short options bundle: -jn2 is -j -n 2.\n"
    "\n"
    "A colour that cannot be read is reported on standard error as\n"
    "  tintaro: argument N: bad colour \"...\": why (see 'tintaro help colours')\n"
    "(or \"line N\" for standard input) and the others go on.\n"
    "\n"
    "Exit status: 0 when every colour was named, 1 when any colour was bad,\n"
    "the table cannot be used or holds no colours, or the output cannot be\n"
    "written, 2 for a usage error.\n",
    nameOptions,
    runName,
};

} // namespace tintaro::cli
