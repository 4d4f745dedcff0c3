/*
 * Picks the colour table a command works with and hands it over as a TableSource, or as a message
 * when there is none to use. A file given by the caller comes first, then the one named in the
 * environment, then the picker's own table. A file's table is owned by the source, while the
 * picker's is only pointed to, and table() reads both through the same pointer. An empty table
 * counts as a failure on either path.
 */
#include "apps/cli/TableSource.h"

#include "apps/cli/Diagnostics.h"
#include "apps/cli/TableFindings.h"
#include "apps/cli/TableProblems.h"
#include "naming/table/ColourTable.h"
#include "tables/ColourTableFile.h"
#include "picker/Tintaro.h"
#include "tables/ColourTableLoading.h"
#include "platform/Host.h"

#include <algorithm>
#include <cstdlib>

namespace tintaro::cli {

namespace {

// These kinds make openListFile give up. Problems of other kinds let it go on with the entries
// that were loaded, as long as there are any.
bool spoilsWholeFile(const ColourTableProblem& problem)
{
    using Kind = ColourTableProblem::Kind;
    return problem.kind == Kind::Unreadable || problem.kind == Kind::NotAPropertyList
        || problem.kind == Kind::NotADictionary || problem.kind == Kind::NotAColourTable
        || problem.kind == Kind::MalformedDocument;
}

} // namespace

std::optional<std::string> TableSource::chosenFile(std::optional<std::string_view> file)
{
    // A given file wins even when its name is empty, whereas an empty environment variable counts
    // as not set.
    if (file)
        return std::string(*file);
    // A default table of the user's choice, for every command that reads one.
    if (const char* named = std::getenv("TINTARO_TABLE"); named && *named)
        return std::string(named);
    return std::nullopt;
}

base::Result<TableSource, std::string> TableSource::open(
    std::optional<std::string_view> file, const Context& context)
{
    // Declared out here because `file` becomes a view into this string and is read until the end
    // of the function. It also records where the name came from, for the message.
    std::string fromEnvironment;
    if (!file) {
        if (std::optional<std::string> named = chosenFile(std::nullopt)) {
            fromEnvironment = std::move(*named);
            file = fromEnvironment;
        }
    }
    if (!file)
        return openShipped(context);

    // Names from outside are shown escaped.
    return openListFile(std::string(*file), quotedText(*file) + (fromEnvironment.empty() ? "" : " (from TINTARO_TABLE)"));
}

base::Result<TableSource, std::string> TableSource::openShipped(const Context& context)
{
    TableSource source;
    if (!context.bundle())
        return bundleMissingMessage(context) + "; give a table with --table FILE";
    // The class-wide table is loaded once, on first use, from the
    // bundle the class finds: the host tells it which for that load.
    {
        // The host has to be alive during the first call of dictionaryColors(), which is when the
        // table is loaded. The table itself outlives this block, so keeping its address is enough
        // and owned_ stays null.
        const platform::Host host({.bundleClasses = {{"Tintaro", *context.bundle()}}});
        source.table_ = &Tintaro::dictionaryColors();
    }
    if (source.table_->count() == 0) {
        return "the picker's colour table holds no colours (check "
            + (*context.bundle() / "Contents" / "Resources" / "colors.plist").string() + ")";
    }
    return source;
}

base::Result<TableSource, std::string> TableSource::openListFile(
    const std::filesystem::path& file, const std::string& shown)
{
    TableSource source;
    const std::string path = file.string();
    // Naming reports a table's errors only, never its notes.
    ColourTableLimits limits;
    limits.noteSharedColours = false;
    LoadedColourTable loaded = tables::loadColourTableFileInAnyFormat(path, limits);
    auto fatal = std::find_if(loaded.problems.begin(), loaded.problems.end(), spoilsWholeFile);
    if (fatal != loaded.problems.end()) {
        // Say where the file breaks, as check-table does.
        if (const std::optional<std::string> bytes = bytesToLocateIn(path)) {
            // Standard input cannot be read again, so for "-" this step is skipped and the message
            // goes out with what the loader reported.
            addTableFindings(loaded, std::string_view(*bytes));
            // Searched for again because addTableFindings may replace or grow the vector of
            // problems, which leaves the earlier iterator invalid.
            fatal = std::find_if(loaded.problems.begin(), loaded.problems.end(), spoilsWholeFile);
        }
        return "cannot use colour table " + shown + ": " + describeProblem(*fatal);
    }
    if (loaded.table.count() == 0)
        return "colour table " + shown + " holds no colours";

    // Errors beyond the listing limit are counted too: three listed and two unlisted are reported
    // as 5 problems. Listed notes are left out of the sum.
    const std::size_t errors = loaded.unlisted.errors()
        + static_cast<std::size_t>(std::count_if(loaded.problems.begin(), loaded.problems.end(),
            [](const ColourTableProblem& problem) { return problem.isError(); }));
    if (errors > 0) {
        reportError("warning: colour table " + shown + " has " + std::to_string(errors)
            + (errors == 1 ? " problem" : " problems") + "; 'tintaro check-table FILE' lists them");
    }
    // The table lives on the heap, so its address stays the same when the source is moved into the
    // result, and table_ remains valid.
    source.owned_ = std::make_unique<const naming::ColourTable>(std::move(loaded.table));
    source.table_ = source.owned_.get();
    return source;
}

} // namespace tintaro::cli
