#include "tables/ColourTableLoading.h"

#include "tables/ColourTableFormat.h"
#include "tables/CsvTableReader.h"
#include "tables/GplTableReader.h"
#include "tables/JsonTableReader.h"
#include "base/FreshMemory.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>
#include <fcntl.h>
#include <sys/stat.h>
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

// A property list that could be read is a dictionary of names to colour texts.
LoadedColourTable readAsPropertyList(LoadedColourTable loaded)
{
    const bool unread = !loaded.problems.empty()
        && (loaded.problems.front().kind == Kind::Unreadable || loaded.problems.front().kind == Kind::NotAPropertyList
            || loaded.problems.front().kind == Kind::NotADictionary);
    if (!unread)
        loaded.readAs = "a property list of names to colour texts";
    return loaded;
}

std::string tooLarge(const ColourTableLimits& limits)
{
    return "larger than " + std::to_string(limits.maxBytes) + " bytes";
}

} // namespace

LoadedColourTable loadColourTableInAnyFormat(std::string_view bytes, const ColourTableLimits& limits)
{
    if (bytes.size() > limits.maxBytes)
        return unusable(Kind::Unreadable, tooLarge(limits));
    void (*read)(std::string_view, FoundEntries&) = nullptr;
    switch (detectColourTableFormat(bytes)) {
    case ColourTableFormat::PropertyList: return readAsPropertyList(loadColourTableData(bytes, limits));
    case ColourTableFormat::Json: read = readJsonTable; break;
    case ColourTableFormat::Csv: read = readCsvTable; break;
    case ColourTableFormat::GimpPalette: read = readGplTable; break;
    case ColourTableFormat::Unknown: break;
    }
    if (read) {
        FoundEntries found(bytes.size(), limits);
        read(bytes, found);
        return std::move(found).finish();
    }
    return unusable(Kind::NotAColourTable,
        bytes.empty() ? "the file is empty"
                      : "not a property list, JSON, CSV or TSV with a \"name\" and a \"hex\" column, or GIMP palette");
}

LoadedColourTable loadColourTableFileInAnyFormat(const std::string& path, const ColourTableLimits& limits)
{
    const bool standardInput = path == "-";
    const int fd = standardInput ? STDIN_FILENO : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return unusable(Kind::Unreadable, std::generic_category().message(errno));

    // A regular file is read into a buffer of its size, in one read when it
    // does not change meanwhile: growing a buffer chunk by chunk copies the
    // bytes again at each step, and fresh memory is dear to touch. Anything
    // else (a pipe, a file that grows) is read until its end all the same.
    std::size_t expected = 0;
    struct stat status {};
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0)
        expected = static_cast<std::size_t>(std::min<uintmax_t>(static_cast<uintmax_t>(status.st_size), limits.maxBytes));
    // One byte past the limit shows that a file is too large.
    const std::size_t most = limits.maxBytes == SIZE_MAX ? SIZE_MAX : limits.maxBytes + 1;
    std::size_t capacity = std::min(expected, most - 1) + 1;  // one byte more shows the end
    auto buffer = std::make_unique_for_overwrite<char[]>(capacity);
    // The read fills the first `expected` bytes at once.
    base::prepareFreshMemory(buffer.get(), expected);
    std::size_t size = 0;
    std::error_code failure;
    for (;;) {
        if (size == capacity) {
            if (capacity > limits.maxBytes) {
                if (!standardInput)
                    ::close(fd);
                return unusable(Kind::Unreadable, tooLarge(limits));
            }
            const std::size_t grown = std::min(std::max(capacity * 2, std::size_t {64 * 1024}), most);
            auto larger = std::make_unique_for_overwrite<char[]>(grown);
            std::memcpy(larger.get(), buffer.get(), size);
            buffer = std::move(larger);
            capacity = grown;
        }
        const ssize_t got = ::read(fd, buffer.get() + size, capacity - size);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            failure = std::error_code(errno, std::generic_category());
            break;
        }
        if (got == 0)
            break;
        size += static_cast<std::size_t>(got);
    }
    if (!standardInput)
        ::close(fd);
    if (failure)
        return unusable(Kind::Unreadable, failure.message());
    if (size > limits.maxBytes)
        return unusable(Kind::Unreadable, tooLarge(limits));
    const std::string_view bytes(buffer.get(), size);
    // A property list is read in one pass: its bytes go before the table is
    // built, whose memory then reuses theirs.
    if (detectColourTableFormat(bytes) == ColourTableFormat::PropertyList)
        return readAsPropertyList(loadColourTableData(bytes, limits, [&buffer] { buffer.reset(); }));
    return loadColourTableInAnyFormat(bytes, limits);
}

} // namespace tintaro::tables
