// tintaro check-table: what loading a colour table file finds wrong.

#include "apps/cli/Commands.h"
#include "apps/cli/Diagnostics.h"
#include "apps/cli/OutputBuffer.h"
#include "apps/cli/TableProblems.h"
#include "naming/ColourTable.h"
#include "picker/ColourTableFile.h"
#include "picker/tables/ColourTableLoading.h"

#include <unistd.h>

namespace tintaro::cli {

namespace {

constexpr OptionSpec checkTableOptions[] = {
    {"help", false},
};

std::string counted(std::size_t count, std::string_view one, std::string_view many)
{
    return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

int runCheckTable(const Command& command, const ParsedArguments& arguments, const Context&)
{
    if (arguments.positionals().size() != 1)
        return usageError(&command, arguments.positionals().empty() ? "no FILE given" : "more than one FILE given");

    const std::string path(arguments.positionals().front());
    // A property list goes through the loader the picker itself uses, so
    // that the verdict is the picker's; the other formats follow its rules.
    const LoadedColourTable loaded = tables::loadColourTableFileInAnyFormat(path);

    OutputBuffer out(STDOUT_FILENO);
    std::size_t errors = 0;
    std::size_t notes = 0;
    for (const ColourTableProblem& problem : loaded.problems) {
        const bool error = problem.isError();
        (error ? errors : notes) += 1;
        out.append(error ? "error: " : "note: ");
        out.append(describeProblem(problem));
        out.put('\n');
    }
    out.append(path);
    out.append(": ");
    out.append(counted(static_cast<std::size_t>(loaded.table.count()), "entry", "entries"));
    out.append(", ");
    out.append(counted(errors, "error", "errors"));
    out.append(", ");
    out.append(counted(notes, "note", "notes"));
    out.put('\n');
    if (!flushOutput(out))
        return exitFailure;
    return errors > 0 ? exitFailure : exitSuccess;
}

} // namespace

const Command checkTableCommand{
    "check-table",
    "check-table FILE",
    "Checks a colour table file as the picker loads it.",
    "Prints every problem that loading FILE finds, one a line, as\n"
    "  error: ...   something the picker cannot use (the entry is left out,\n"
    "               or the whole file when it is no colour table)\n"
    "  note: ...    something allowed but worth knowing (names that share a\n"
    "               colour text: the first in table order is the one shown;\n"
    "               a name given twice: its first place and its last value\n"
    "               are kept; an entry without a name, which is left out)\n"
    "with the line (and for a broken document the column) where known, then\n"
    "a summary line with the number of entries loaded. FILE may be a property\n"
    "list, JSON, CSV or TSV, or a GIMP palette, told apart by content; - reads\n"
    "standard input. Exit status 1 when there is any error, 0 otherwise.\n",
    checkTableOptions,
    runCheckTable,
};

} // namespace tintaro::cli
