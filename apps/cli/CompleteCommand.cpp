// tintaro complete: the completions that the picker's name entry offers.

#include "apps/cli/Commands.h"
#include "apps/cli/Diagnostics.h"
#include "apps/cli/OutputBuffer.h"
#include "base/TextEscape.h"
#include "apps/cli/TableChoice.h"
#include "apps/cli/TableSource.h"
#include "picker/KeywordList.h"

#include <unistd.h>

namespace tintaro::cli {

namespace {

// "help" carries no short name because the parser maps -h to it by name. It must stay listed, or
// both -h and --help would be refused as unknown.
constexpr OptionSpec completeOptions[] = {
    {"help", false},
    tableOption,
    namesOption,
};

int runComplete(const Command& command, const ParsedArguments& arguments, const Context& context)
{
    // An empty PREFIX given as "" still counts as one positional, so it passes here and simply
    // lists nothing.
    if (arguments.positionals().size() != 1)
        return usageError(&command, arguments.positionals().empty() ? "no PREFIX given" : "more than one PREFIX given");

    // On failure the error is already the exit status, so it is passed on unchanged.
    const auto source = openChosenTable(command, arguments, context);
    if (!source)
        return source.error();

    // The keyword list that a view provision builds, asked as the host's
    // field editor asks it.
    const KeywordList keywords(source->table());
    OutputBuffer out(STDOUT_FILENO);
    // Kept outside the loop so that its storage can be reused from one escaped name to the next;
    // it is cleared before each use.
    std::string escaped;
    for (const std::string& completion : keywords.completionsFor(arguments.positionals().front())) {
        // A name holding a line break must not become two completions.
        if (base::needsNoEscape(completion)) {
            out.append(completion);
        } else {
            escaped.clear();
            base::appendEscapedText(escaped, completion);
            out.append(escaped);
        }
        // Added after the escaping, so this is the one line break per completion and a reader can
        // split the output on it.
        out.put('\n');
    }
    // No match is not an error: the loop then writes nothing and the status is still exitSuccess.
    if (!flushOutput(out))
        return exitFailure;
    return exitSuccess;
}

} // namespace

// The values follow the order of Command's members: name, synopsis, summary, details, options,
// run. The extern declaration in Commands.h gives this constant external linkage, which the
// command table needs to take its address from another source file.
const Command completeCommand{
    "complete",
    "complete [-t FILE | --names LIST] [--] PREFIX",
    "Lists the colour names that the picker offers as completions of PREFIX.",
    "Every name of the colour table that begins with PREFIX, case ignored, one\n"
    "a line, sorted as the picker sorts them (by character code: upper case\n"
    "before lower case). An empty PREFIX offers nothing. A tab, line break,\n"
    "backslash or control character in a name is written as an escape.\n"
    "\n"
    "Options:\n"
    "  -t, --table FILE  complete from the colour table FILE instead of the\n"
    "                    picker's own (or that of TINTARO_TABLE), in any\n"
    "                    format 'tintaro name --help' lists; - reads it from\n"
    "                    standard input\n"
    "  --names LIST      complete from the name list LIST ('tintaro names'\n"
    "                    lists them); not with --table\n"
    "  -h, --help        this help\n"
    "\n"
    "Exit status: 0 when the table was read (whether any name matched), 1\n"
    "when it cannot be used or the output cannot be written, 2 for a usage\n"
    "error.\n",
    completeOptions,
    runComplete,
};

} // namespace tintaro::cli
