/*
 * Turns bytes or a file into a colour table, whatever format the content proves to be in. A file
 * is first read whole into memory, then takes the same path as bytes handed in directly: size
 * check, format detection, reader. Property lists have a loader of their own, while the other
 * formats yield found entries that tableFromFoundEntries makes into a table. Failures here come
 * back as a result holding one problem, not as exceptions.
 */
#include "picker/tables/ColourTableLoading.h"

#include "picker/tables/ColourTableFormat.h"
#include "picker/tables/CsvTableReader.h"
#include "picker/tables/GplTableReader.h"
#include "picker/tables/JsonTableReader.h"

#include <cerrno>
#include <fcntl.h>
#include <system_error>
#include <unistd.h>

namespace tintaro::tables {

namespace {

using Kind = ColourTableProblem::Kind;

LoadedColourTable unusable(Kind kind, std::string detail)
{
    LoadedColourTable loaded;
    loaded.problems.push_back({kind, {}, std::move(detail)});
    return loaded;
}

std::string tooLarge(const ColourTableLimits& limits)
{
    return "larger than " + std::to_string(limits.maxBytes) + " bytes";
}

} // namespace

LoadedColourTable loadColourTableInAnyFormat(std::string_view bytes, const ColourTableLimits& limits)
{
    // A table of exactly maxBytes is still accepted.
    if (bytes.size() > limits.maxBytes)
        return unusable(Kind::Unreadable, tooLarge(limits));
    switch (detectColourTableFormat(bytes)) {
    case ColourTableFormat::PropertyList: return loadColourTableData(bytes, limits);
    case ColourTableFormat::Json: return tableFromFoundEntries(readJsonTable(bytes), limits);
    case ColourTableFormat::Csv: return tableFromFoundEntries(readCsvTable(bytes), limits);
    case ColourTableFormat::GimpPalette: return tableFromFoundEntries(readGplTable(bytes), limits);
    case ColourTableFormat::Unknown: break;
    }
    return unusable(Kind::NotAColourTable,
        bytes.empty() ? "the file is empty"
                      : "not a property list, JSON, CSV or TSV with a \"name\" and a \"hex\" column, or GIMP palette");
}

LoadedColourTable loadColourTableFileInAnyFormat(const std::string& path, const ColourTableLimits& limits)
{
    // A file really named "-" can be reached as "./-".
    const bool standardInput = path == "-";
    const int fd = standardInput ? STDIN_FILENO : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return unusable(Kind::Unreadable, std::generic_category().message(errno));

    std::string bytes;
    std::error_code failure;
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        // A signal interrupted the read before any data came, so it is simply tried again.
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            failure = std::error_code(errno, std::generic_category());
            break;
        }
        if (got == 0)
            break;
        // Checked before appending, so `bytes` never outgrows the limit, even on a pipe whose size
        // is unknown beforehand. With a limit of 100000, a first read of 65536 is kept and a
        // second of 40000 ends the load.
        if (bytes.size() + static_cast<std::size_t>(got) > limits.maxBytes) {
            if (!standardInput)
                ::close(fd);
            return unusable(Kind::Unreadable, tooLarge(limits));
        }
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    // The read error was already copied into `failure`, as close may change errno. Standard input
    // belongs to the process and stays open.
    if (!standardInput)
        ::close(fd);
    // What was read before the error is dropped, so a partial table is never returned.
    if (failure)
        return unusable(Kind::Unreadable, failure.message());
    return loadColourTableInAnyFormat(bytes, limits);
}

} // namespace tintaro::tables
