#pragma once

// What every colour table reader promises, checked on whatever it loaded:
// a broken document loads nothing and says where; every entry loaded has a
// unique UTF-8 name and a well-formed colour text; problems come in the
// order of their lines, within the document; notes are never errors. Only a
// property list may keep an empty name, as the picker itself does.

#include "fuzz/FuzzCheck.h"
#include "fuzz/HeapBudget.h"
#include "naming/text/ColourText.h"
#include "tables/ColourTableFile.h"
#include "tables/ColourTableFormat.h"
#include "tables/ColourTableLoading.h"
#include "tables/FoundEntries.h"

#include <algorithm>
#include <string_view>

namespace tintaro::fuzzing {

inline void checkLoadedTable(std::string_view bytes, const LoadedColourTable& loaded, const ColourTableLimits& limits,
    bool fromPropertyList = false)
{
    using Kind = ColourTableProblem::Kind;
    const auto lines = static_cast<uint32_t>(std::count(bytes.begin(), bytes.end(), '\n') + 1);
    uint32_t previousLine = 0;
    std::size_t tooMany = 0;
    for (const ColourTableProblem& problem : loaded.problems) {
        if (problem.kind == Kind::MalformedDocument || problem.kind == Kind::NotAColourTable
            || problem.kind == Kind::Unreadable) {
            require(loaded.problems.size() == 1, "a broken document has more than one problem");
            require(loaded.table.count() == 0, "a broken document gave entries");
        }
        if (problem.kind == Kind::MalformedDocument)
            require(problem.line >= 1 && problem.column >= 1, "a broken document without its place");
        require(problem.line <= lines, "a problem past the last line");
        require(problem.line >= previousLine, "problems out of the order of their lines");
        previousLine = problem.line;
        const bool note = problem.kind == Kind::SharedColourText || problem.kind == Kind::DuplicateName
            || problem.kind == Kind::UnnamedEntry;
        require(problem.isError() == !note, "isError disagrees with the kind");
        tooMany += problem.kind == Kind::TooManyEntries ? 1 : 0;
    }
    require(tooMany == (loaded.table.count() > limits.maxEntries ? 1u : 0u)
            || (tooMany == 0 && loaded.unlisted.of(Kind::TooManyEntries) == 1),
        "too many entries misreported");
    require(loaded.problems.size() <= limits.maxListedProblems, "more problems listed than the limit");
    require(loaded.unlisted.total() == 0 || loaded.problems.size() == limits.maxListedProblems
            || loaded.unlisted.textsFull,
        "problems left unlisted while there was room");
    for (const naming::ColourTable::Entry& entry : loaded.table.entries()) {
        require(fromPropertyList || !entry.name().empty(), "an entry without a name was kept");
        require(isWellFormedUtf8(entry.name()), "a name is not UTF-8");
        require(entry.name().find('\0') == std::string_view::npos, "a name holds a NUL");
        require(naming::isWellFormedColourText(entry.colourText()), "an entry's colour text is malformed");
        require(loaded.table.find(entry.name()) == &entry, "an entry is not found by its name");
    }
}

/// One harness's input: read by `read` alone, then through the loader that
/// tells formats apart, each checked as above, with small limits (a few
/// problems listed, so that counting the rest is reached), and each within
/// the memory its input allows (fuzz/HeapBudget.h).
inline void checkReader(std::string_view bytes, void (*read)(std::string_view, tables::FoundEntries&))
{
    ColourTableLimits limits;
    limits.maxBytes = 1 << 20;
    limits.maxEntries = 8;
    limits.maxListedProblems = 8;
    {
        HeapPeak::start();
        tables::FoundEntries found(bytes.size(), limits);
        read(bytes, found);
        const LoadedColourTable loaded = std::move(found).finish();
        requireWithinBudget(bytes.size(), fuzzing::ownTableBytes(bytes.size(), loaded), "the reader");
        checkLoadedTable(bytes, loaded, limits);
    }
    const bool propertyList = tables::detectColourTableFormat(bytes) == tables::ColourTableFormat::PropertyList;
    const bool readAsTree = propertyList && !readInOnePass(bytes);
    HeapPeak::start();
    const LoadedColourTable loaded = tables::loadColourTableInAnyFormat(bytes, limits);
    requireWithinBudget(bytes.size(), fuzzing::ownTableBytes(bytes.size(), loaded), "the loader", readAsTree);
    checkLoadedTable(bytes, loaded, limits, propertyList);
}

} // namespace tintaro::fuzzing
