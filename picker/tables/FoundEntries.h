#pragma once

// What every colour table reader hands on: the entries as the file gives
// them, in file order, and what it found wrong on the way. The rules that
// all formats share are applied in one place, here.

#include "picker/ColourTableFile.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tintaro::tables {

/// An entry as a reader found it.
struct FoundEntry {
    std::string name;        // may be empty: the entry is then left out, with a note
    std::string colourText;  // as the file gives it, or as the reader wrote it
    uint32_t line = 0;       // where it starts
};

/// A reader's whole finding. When the document itself is broken, `entries`
/// is empty and `problems` says where.
struct FoundTable {
    std::vector<FoundEntry> entries;
    std::vector<ColourTableProblem> problems;
};

/// The table by the rules every format follows: the file's order; a name
/// given twice keeps its first place and its last value (noted); an entry
/// without a name is left out (noted); an entry whose colour text is not
/// one is left out (an error); names sharing a colour are noted. Problems
/// come in the order of their lines, the whole file's first.
LoadedColourTable tableFromFoundEntries(FoundTable found, const ColourTableLimits& limits);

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
