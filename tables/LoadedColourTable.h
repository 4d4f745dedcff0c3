#pragma once

// What loading a colour table file gives: the table and the problems found,
// those listed and those only counted. Below the loaders and the problem
// list that fills it.

#include "naming/table/ColourTable.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tintaro {

/// Something that loading a colour table file found wrong, or worth noting.
struct ColourTableProblem {
    enum class Kind {
        Unreadable,           // the file cannot be read, or is larger than the limit
        NotAPropertyList,     // not a property list, or nested too deeply
        NotADictionary,       // the root is not a dictionary
        NotAColourTable,      // in none of the formats a colour table can have
        MalformedDocument,    // a JSON, CSV or palette document broken at line and column
        MalformedEntry,       // an entry (a row, a line, an item) that cannot be read: left out
        ValueNotText,         // an entry whose value is not a string (in JSON, no colour either): left out
        MalformedColourText,  // an entry whose text is no colour text: left out
        TooManyEntries,       // more entries than the closeness measure supports
        SharedColourText,     // a note: an earlier name already has this colour
        DuplicateName,        // a note: a name given again; its last value is kept, in its first place
        UnnamedEntry,         // a note, once a file: entries without a name, named by their colour texts
        NameWithControl,      // a note: a name holding a control, bidirectional or zero-width character
        UnusualColourText,    // a note: a colour text with trailing text or a first character other than '#'
        NoColours,            // the file holds no usable entry: nothing can be named
    };

    Kind kind;
    std::string name;    // the entry concerned; empty when it is the whole file
    std::string detail;  // what was found, for people; may be empty
    uint32_t line = 0;   // where in the file, counted from 1; 0 when not known
    uint32_t column = 0; // in characters, from 1, for a broken document; 0 otherwise
    uint32_t index = 0;  // the entry's place in table order, from 1; 0 when not known or not kept

    static constexpr std::size_t kKinds = static_cast<std::size_t>(Kind::NoColours) + 1;

    /// Notes never make a table unusable; every other kind is an error.
    static bool isErrorKind(Kind kind)
    {
        return kind != Kind::SharedColourText && kind != Kind::DuplicateName && kind != Kind::UnnamedEntry
            && kind != Kind::NameWithControl && kind != Kind::UnusualColourText;
    }
    bool isError() const { return isErrorKind(kind); }
};

/// The problems found beyond those listed: counted by kind, not kept.
struct UnlistedProblems {
    std::array<std::size_t, ColourTableProblem::kKinds> byKind {};
    /// Some were left out because the texts of those listed reached their
    /// byte limit, not their number.
    bool textsFull = false;

    void count(ColourTableProblem::Kind kind, std::size_t more = 1) { byKind[static_cast<std::size_t>(kind)] += more; }
    std::size_t of(ColourTableProblem::Kind kind) const { return byKind[static_cast<std::size_t>(kind)]; }
    std::size_t errors() const;
    std::size_t notes() const;
    std::size_t total() const { return errors() + notes(); }
};

/// A colour table and everything its loading found.
struct LoadedColourTable {
    naming::ColourTable table;
    /// The first problems, in the order of the file (see ColourTableLimits::maxListedProblems).
    std::vector<ColourTableProblem> problems;
    /// Those after them, only counted.
    UnlistedProblems unlisted;
    /// The file was refused, unread, for being larger than the byte limit.
    bool overByteLimit = false;
    /// How the file was read, for people ("a GIMP palette", "a JSON object
    /// of colour texts to names"); empty when it could not be read at all.
    std::string readAs;
};

} // namespace tintaro
