#pragma once

// What every colour table reader hands on, as it reads: the entries as the
// file gives them, in file order, and what it found wrong on the way. The
// rules that all formats share are applied in one place, here, entry by
// entry, so that what loading holds is the table being built and the first
// problems, never the whole file's findings.

#include "tables/ColourTableFile.h"
#include "tables/ProblemList.h"
#include "tables/EntryLines.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tintaro::tables {

/// The table by the rules every format follows: the file's order; a name
/// given twice keeps its first place and its last value (noted); an entry
/// without a name is named by its colour text as written (one note for all
/// of them; one given again is kept once, unnoted); an entry whose colour text is not
/// one is left out (an error); names sharing a colour are noted. Problems
/// come in the order of their lines, the whole file's first.
class FoundEntries {
public:
    FoundEntries(std::size_t fileBytes, const ColourTableLimits& limits);

    /// An entry as a reader found it: `name` may be empty (the entry is then
    /// named by `colourText`); `colourText` as the file gives it, or as the
    /// reader wrote it; `line` where it starts; `bytesInFile` how many bytes
    /// of the file it takes, for the room the table is given.
    void entry(std::string_view name, std::string_view colourText, uint32_t line, std::size_t bytesInFile);

    /// A problem of the reader's own, at `line`, made by `make` only when it
    /// is among those kept.
    template <typename Make>
    void problem(ColourTableProblem::Kind kind, uint32_t line, const Make& make)
    {
        problems_.add(kind, {line, 0}, make);
    }

    /// How the reader read the file ("a GIMP palette"); finish() adds how
    /// many entries were named by their colour texts.
    void readAs(std::string shape) { shape_ = std::move(shape); }

    /// The document itself is broken: nothing found before counts, and the
    /// table is empty with this one problem.
    void broken(ColourTableProblem problem);

    /// The table and its problems.
    LoadedColourTable finish() &&;

private:
    naming::ColourTableBuilder& builder(std::string_view name, std::string_view colourText, std::size_t bytesInFile);

    std::size_t fileBytes_;
    ColourTableLimits limits_;
    std::optional<naming::ColourTableBuilder> builder_;
    // Per place in table order: the line that first gave the name, and the
    // line of the value kept.
    EntryLines lines_;
    ProblemList problems_;
    bool full_ = false;  // the most names a table can hold
    std::optional<ColourTableProblem> broken_;
    std::string shape_;
    // Entries without a name: how many, how many of them repeat a colour
    // text named so before, and the line and text of the first.
    std::size_t unnamed_ = 0;
    std::size_t unnamedRepeated_ = 0;
    uint32_t firstUnnamedLine_ = 0;
    std::string firstUnnamedText_;
};

/// A problem of the whole document at a byte offset: its line, and its
/// column in characters.
ColourTableProblem documentProblem(ColourTableProblem::Kind kind, std::string_view bytes, std::size_t offset,
    std::string detail);

/// Counts lines up to offsets that only grow, in one pass over the bytes.
class LineCounter {
public:
    explicit LineCounter(std::string_view bytes) : bytes_(bytes) {}
    uint32_t lineAt(std::size_t offset);

private:
    std::string_view bytes_;
    std::size_t counted_ = 0;
    uint32_t line_ = 1;
};

} // namespace tintaro::tables
