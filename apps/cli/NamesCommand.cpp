// tintaro names: the name lists that come with Tintaro, to choose from with
// --names.

#include "apps/cli/Commands.h"
#include "apps/cli/Diagnostics.h"
#include "apps/cli/JsonWriter.h"
#include "apps/cli/NameListTable.h"
#include "apps/cli/OutputBuffer.h"
#include "apps/cli/TableChoice.h"
#include "apps/cli/TableSource.h"
#include "apps/common/NameLists.h"

#include <string>
#include <system_error>
#include <vector>
#include <unistd.h>

namespace tintaro::cli {

namespace {

constexpr OptionSpec namesOptions[] = {
    {"help", false},
    {"json", false, 'j'},
};

/// A list as `names` shows it.
struct ListedList {
    // The part the plain table shows. The file and the notice appear only with --json.
    NameListRow row;
    std::string file;
    std::string notice;
};

// Appends one object and a line break, so repeated calls build one object per line. The order of
// the calls is the order of the members in the output, which the help text repeats. The texts go
// to the writer as they are, since the escaping for a terminal belongs to the plain table.
void appendJson(std::string& out, const ListedList& list)
{
    JsonWriter json(out);
    json.beginObject();
    json.key("key");
    json.string(list.row.key);
    json.key("names");
    json.unsignedNumber(list.row.names);
    json.key("title");
    json.string(list.row.title);
    json.key("origin");
    json.string(list.row.origin);
    json.key("licence");
    json.string(list.row.licence);
    json.key("notice");
    json.string(list.notice);
    json.key("file");
    json.string(list.file);
    json.endObject();
    out += '\n';
}

int runNames(const Command& command, const ParsedArguments& arguments, const Context& context)
{
    if (!arguments.positionals().empty())
        return usageError(&command, "names takes no arguments");

    // A missing list, index or shipped table makes the exit status 1 but does not end the run:
    // what was found is still printed.
    bool allGood = true;
    std::vector<ListedList> listed;
    // The shipped table is the first list, counted as the picker loads it.
    if (const auto shipped = TableSource::openShipped(context)) {
        // The count comes from the table just opened, while the lists below bring theirs from the
        // index. The bundle is dereferenced only in this branch, after the shipped table has been
        // opened.
        listed.push_back({{std::string(apps::shippedNameListKey), static_cast<std::size_t>(shipped->table().count()),
                              "CSS colour names (the picker's own table)",
                              "https://www.w3.org/TR/css-color-4/#named-colors", "Expat and W3C-20150513"},
            (*context.bundle() / "Contents" / "Resources" / "colors.plist").string(), ""});
    } else {
        reportError(shipped.error());
        allGood = false;
    }
    if (const auto index = shippedNameLists()) {
        // Skipped index lines give a warning and leave allGood alone, so they do not change the
        // exit status.
        if (index->skippedLines > 0) {
            reportError("warning: " + std::to_string(index->skippedLines) + " line(s) of "
                + (index->folder / "LISTS").string() + " describe no list and are left out");
        }
        for (const apps::NameList& list : index->lists) {
            const std::filesystem::path path = index->pathOf(list);
            // With an error code the check does not throw. A path that cannot be examined gives
            // false, as does a directory of that name, and both are reported as missing.
            std::error_code error;
            if (!std::filesystem::is_regular_file(path, error)) {
                reportError("the name list " + list.key + " is missing: no file " + quotedText(path.string()));
                allGood = false;
                continue;
            }
            // The file is checked for but not opened, so the number of names shown is the one the
            // index states.
            listed.push_back({{list.key, list.names, list.title, list.origin, list.licence}, path.string(), list.notice});
        }
    } else {
        // The css row, if there is one, is in the list by now and is printed even when the index
        // cannot be read.
        reportError(index.error());
        allGood = false;
    }

    // The output is put together in full before any of it is written, because the column widths
    // depend on all the rows. With nothing listed, the plain form still prints its header and the
    // JSON form prints nothing.
    std::string text;
    if (arguments.has("json")) {
        for (const ListedList& list : listed)
            appendJson(text, list);
    } else {
        std::vector<NameListRow> rows;
        for (const ListedList& list : listed)
            rows.push_back(list.row);
        text = alignedNameLists(rows);
    }
    OutputBuffer out(STDOUT_FILENO);
    out.append(text);
    // A failed write gives status 1 even when every list was found.
    if (!flushOutput(out))
        return exitFailure;
    return allGood ? exitSuccess : exitFailure;
}

} // namespace

const Command namesCommand{
    "names",
    "names [-j]",
    "Lists the name lists that come with Tintaro, to name from with --names.",
    "One line per list, under a header, in columns:\n"
    "  KEY  NAMES  TITLE  ORIGIN  LICENCE\n"
    "KEY is what --names takes (tintaro name --names xkcd ...), NAMES the\n"
    "number of names, ORIGIN where the names come from and LICENCE the\n"
    "licence they are given under (an SPDX identifier). The first, css, is\n"
    "the picker's own table, the one named from when no other is chosen; the\n"
    "colour panel's settings choose the list its Tintaro page names from.\n"
    "Columns are aligned as a terminal shows them, a wide character taking\n"
    "two; texts are escaped as everywhere.\n"
    "\n"
    "Options:\n"
    "  -j, --json  one JSON object per list instead: key, names, title,\n"
    "              origin, licence, notice (the copyright notice an MIT list\n"
    "              carries, else empty) and file (its property list)\n"
    "  -h, --help  this help\n"
    "\n"
    "Exit status: 0 when every list was found, 1 when one (or the index of\n"
    "the lists, or the picker's table) is missing, the others still listed,\n"
    "or the output cannot be written, 2 for a usage error.\n",
    namesOptions,
    runNames,
};

} // namespace tintaro::cli
