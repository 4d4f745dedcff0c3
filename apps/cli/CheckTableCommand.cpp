// tintaro check-table: what loading a colour table file finds wrong.

#include "apps/cli/Commands.h"
#include "apps/cli/Diagnostics.h"
#include "apps/cli/JsonWriter.h"
#include "apps/cli/OutputBuffer.h"
#include "apps/cli/TableFindings.h"
#include "base/TextEscape.h"
#include "apps/cli/TableProblems.h"
#include "naming/table/ColourTable.h"
#include "tables/ColourTableFile.h"
#include "tables/ColourTableLoading.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <unistd.h>

namespace tintaro::cli {

namespace {

constexpr OptionSpec checkTableOptions[] = {
    {"help", false},
    {"json", false, 'j'},
};

// Only exactly 1 takes the singular, so zero reads as a plural: counted(0, "error", "errors")
// gives "0 errors".
std::string counted(std::size_t count, std::string_view one, std::string_view many)
{
    return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

// Totals for one file, listed and unlisted problems together. Only the errors bear on the exit
// status.
struct Verdict {
    std::size_t errors = 0;
    std::size_t notes = 0;
};

// Adds the unlisted counts to those of the list, which alone would understate a long file. With
// 300 listed problems, 10 of them errors, and 5 errors and 2 notes unlisted, the verdict is 15
// errors and 292 notes.
Verdict countProblems(const LoadedColourTable& loaded)
{
    Verdict verdict;
    // The conditional below yields a reference to one of the two counters, and that counter is the
    // one raised.
    for (const ColourTableProblem& problem : loaded.problems)
        (problem.isError() ? verdict.errors : verdict.notes) += 1;
    verdict.errors += loaded.unlisted.errors();
    verdict.notes += loaded.unlisted.notes();
    return verdict;
}

// Writes the problems first and the summary last, so that the totals stand at the end however long
// the list is. The summary takes its counts from the verdict, which must therefore have been
// worked out from the same loaded table.
void writeText(OutputBuffer& out, const std::string& path, const LoadedColourTable& loaded, const Verdict& verdict)
{
    for (const ColourTableProblem& problem : loaded.problems) {
        out.append(problem.isError() ? "error: " : "note: ");
        out.append(describeProblem(problem));
        out.put('\n');
    }
    // Left out when everything was listed. With 5 errors and 2 notes over, the line reads "... and
    // 7 more problems not listed (5 errors, 2 notes)".
    if (const std::size_t unlisted = loaded.unlisted.total(); unlisted > 0) {
        out.append("... and ");
        out.append(counted(unlisted, "more problem", "more problems"));
        out.append(" not listed (");
        out.append(counted(loaded.unlisted.errors(), "error", "errors"));
        out.append(", ");
        out.append(counted(loaded.unlisted.notes(), "note", "notes"));
        out.append(")\n");
    }
    // An empty readAs means there is nothing to say about the format, so the line is dropped here
    // and the read_as key in JSON.
    if (!loaded.readAs.empty()) {
        out.append(base::escapedText(path));
        out.append(": read as ");
        out.append(loaded.readAs);
        out.put('\n');
    }
    // A file name may itself hold line breaks or control characters; escaping keeps the summary on
    // one line.
    out.append(base::escapedText(path));
    out.append(": ");
    out.append(counted(static_cast<std::size_t>(loaded.table.count()), "entry", "entries"));
    out.append(", ");
    out.append(counted(verdict.errors, "error", "errors"));
    out.append(", ");
    out.append(counted(verdict.notes, "note", "notes"));
    out.put('\n');
}

// Builds the whole object in a string and appends it with its line ending, so that each file gives
// one line of JSON. The top-level errors and notes include the unlisted ones, so they can be
// larger than the problems array shows.
void writeJson(OutputBuffer& out, const std::string& path, const LoadedColourTable& loaded, const Verdict& verdict)
{
    std::string line;
    JsonWriter json(line);
    json.beginObject();
    json.key("file");
    json.string(path);
    if (!loaded.readAs.empty()) {
        json.key("read_as");
        json.string(loaded.readAs);
    }
    json.key("entries");
    json.number(loaded.table.count());
    json.key("errors");
    json.unsignedNumber(verdict.errors);
    json.key("notes");
    json.unsignedNumber(verdict.notes);
    json.key("unlisted");
    json.beginObject();
    json.key("errors");
    json.unsignedNumber(loaded.unlisted.errors());
    json.key("notes");
    json.unsignedNumber(loaded.unlisted.notes());
    json.endObject();
    json.key("problems");
    json.beginArray();
    for (const ColourTableProblem& problem : loaded.problems) {
        json.beginObject();
        json.key("severity");
        json.string(problem.isError() ? "error" : "note");
        json.key("kind");
        json.string(kindName(problem.kind));
        // Zero stands for "not known" in line, column and index, as the empty text does for the
        // name; such keys are left out rather than written with a value that looks real.
        if (problem.line != 0) {
            json.key("line");
            json.unsignedNumber(problem.line);
        }
        if (problem.column != 0) {
            json.key("column");
            json.unsignedNumber(problem.column);
        }
        if (!problem.name.empty()) {
            json.key("name");
            json.string(problem.name);
        }
        if (problem.index != 0) {
            json.key("index");
            json.unsignedNumber(problem.index);
        }
        json.key("message");
        json.string(describeProblem(problem));
        json.endObject();
    }
    json.endArray();
    json.endObject();
    line += '\n';
    out.append(line);
}

// Checks the files in the order given and keeps going after a bad one, so each gets its report.
// Usage errors are settled before the loop, so nothing has been printed when one is returned.
int runCheckTable(const Command& command, const ParsedArguments& arguments, const Context&)
{
    if (arguments.positionals().empty())
        return usageError(&command, "no FILE given");
    // Standard input is used up by its first reading, so a second "-" would have nothing left to
    // check.
    const auto stdinCount = std::count(arguments.positionals().begin(), arguments.positionals().end(), "-");
    if (stdinCount > 1)
        return usageError(&command, "standard input (-) can be checked only once");

    OutputBuffer out(STDOUT_FILENO);
    bool anyError = false;
    for (const std::string_view file : arguments.positionals()) {
        const std::string path(file);
        // A property list goes through the loader the picker itself uses, so
        // that the verdict is the picker's; the other formats follow its rules.
        LoadedColourTable loaded = tables::loadColourTableFileInAnyFormat(path);
        // The string has to outlive the view of it handed to addTableFindings, hence the named
        // local. Without bytes the findings are still asked for, just with no text to locate them
        // in.
        const std::optional<std::string> bytes = bytesToLocateIn(path);
        // Comes before the counting, so that what this adds to loaded is part of the verdict and
        // of the output.
        addTableFindings(loaded, bytes ? std::optional<std::string_view>(*bytes) : std::nullopt);
        const Verdict verdict = countProblems(loaded);
        // Once set it stays set: a later file without errors does not undo the failure of an
        // earlier one.
        anyError = anyError || verdict.errors > 0;
        if (arguments.has("json"))
            writeJson(out, path, loaded, verdict);
        else
            writeText(out, path, loaded, verdict);
        // At a terminal each report appears as soon as its file is done; otherwise the output
        // stays in the buffer until it is flushed.
        if (out.isTerminal())
            out.flush();
    }
    // A failed write ends in failure even when no table had an error, since the reader did not get
    // the whole report.
    if (!flushOutput(out))
        return exitFailure;
    return anyError ? exitFailure : exitSuccess;
}

} // namespace

// The help below has the number written out in its text, so changing kListedProblems stops the
// build until that text is changed with it.
static_assert(kListedProblems == 300, "the help says how many problems are listed");

const Command checkTableCommand{
    "check-table",
    "check-table [-j] [--] FILE...",
    "Checks colour table files as the picker loads them.",
    "Prints every problem that loading each FILE finds, one a line, as\n"
    "  error: ...   something the picker cannot use (the entry is left out,\n"
    "               or the whole file when it is no colour table)\n"
    "  note: ...    something allowed but worth knowing (names that share a\n"
    "               colour text: the first in table order is the one shown;\n"
    "               a name given twice: its first place and its last value\n"
    "               are kept; entries without a name, each named by its\n"
    "               colour text, in one note)\n"
    "with the line (and for a broken document the column) where known, then\n"
    "a line saying how the file was read (\"read as a GIMP palette\") and a\n"
    "summary line with the file, the number of entries loaded and of errors\n"
    "and notes. Files are checked in the order given, each with its problems\n"
    "and summary. Only the first 300 problems of a file in its order are\n"
    "listed; a line before the summary says how many more there are, errors\n"
    "and notes. FILE may be a property list, JSON, CSV or TSV, or a GIMP\n"
    "palette, told apart by content; - reads standard input (once at most).\n"
    "A colour is a colour text, or in JSON also [r, g, b] or\n"
    "{\"r\": r, \"g\": g, \"b\": b} with integers 0-255. A JSON object maps\n"
    "names to colours, or colour texts to names when at least 9 in 10 of its\n"
    "members with a text value have a colour text for a key and a value that\n"
    "is none.\n"
    "\n"
    "Options:\n"
    "  -j, --json  one JSON object per FILE, a line each, instead: file,\n"
    "              entries, errors, notes, read_as, unlisted (an object of\n"
    "              errors and notes not listed), problems (an array of\n"
    "              objects with severity \"error\" or \"note\", kind, line,\n"
    "              column, name and index where known, message)\n"
    "  -h, --help  this help\n"
    "\n"
    "Exit status: 0 when no FILE has an error (notes allowed), 1 when any\n"
    "has one or cannot be read, 2 for a usage error.\n",
    checkTableOptions,
    runCheckTable,
};

} // namespace tintaro::cli
