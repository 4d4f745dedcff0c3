#pragma once

#include "naming/ColourTable.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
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

/// How many problems a loading lists by default (ColourTableLimits::maxListedProblems).
inline constexpr std::size_t kListedProblems = 300;

/// The largest number of entries for which the closeness measure has a
/// grid spacing of at least 1.
int32_t largestSupportedColourTableSize();

/// What reading XML as a document tree may take beyond four times the file:
/// a tree takes a node of 64 bytes for every element and text however
/// short, and a value for each element, more than four times any table.
/// Small documents (a few hundred entries) stay readable so.
inline constexpr std::size_t kXmlTreeAllowance = std::size_t {256} << 10;

/// Whether XML that only a document tree reads (another encoding, a document
/// type with declarations, comments inside a text and the like) may be read
/// as one: at most four times the file and kXmlTreeAllowance.
bool xmlTreeFitsLoading(std::string_view bytes);

/// What a colour table file may hold. 64 MiB is over a million entries in
/// XML, loaded in about two seconds with some 700 MB. A table at the
/// closeness measure's limit needs at least 250 MB even in binary, and ten
/// times that in memory: within the default byte limit the entry limit
/// cannot be reached, and it stays for callers that allow more bytes.
struct ColourTableLimits {
    std::size_t maxBytes = std::size_t{64} << 20;
    int32_t maxEntries = largestSupportedColourTableSize();
    /// Whether to note the names that share a colour: a pass over the whole
    /// table that only a check of the file wants.
    bool noteSharedColours = true;
    /// How many problems are kept in full, the first in the order of the
    /// file; the rest are counted by kind. A file may hold millions of
    /// entries that are all wrong, and a kept problem costs a hundred bytes
    /// or more: the memory then follows what is kept, not what was refused.
    std::size_t maxListedProblems = kListedProblems;
};

/// Loads a colour table file (XML or binary property list): a dictionary
/// from colour name to colour text, in the file's order. Entries that
/// cannot be used are left out, each with a problem; a file that is no
/// colour table gives an empty table and one problem. Names sharing a
/// colour are noted too.
LoadedColourTable loadColourTableFile(const std::filesystem::path& path, const ColourTableLimits& limits = {});

/// The same from the bytes of a file.
LoadedColourTable loadColourTableData(std::string_view bytes, const ColourTableLimits& limits = {});

/// The same, calling `bytesRead` once the bytes are no longer needed (before
/// the table is built), so that the caller may free them for the table's
/// own memory to reuse.
LoadedColourTable loadColourTableData(
    std::string_view bytes, const ColourTableLimits& limits, const std::function<void()>& bytesRead);

/// A SharedColourText note for each name whose colour (as read from its
/// colour text) an earlier name in enumeration order already has, in
/// enumeration order.
std::vector<ColourTableProblem> findSharedColourTexts(const naming::ColourTable& table);

/// The same one at a time, without making the notes: `shared(i, first)` for
/// entry i whose colour entry `first`, earlier, already has.
void forEachSharedColour(
    const naming::ColourTable& table, const std::function<void(std::size_t entry, std::size_t first)>& shared);

/// The SharedColourText note of entry `entry`, whose colour entry `first` has.
ColourTableProblem sharedColourNote(const naming::ColourTable& table, std::size_t entry, std::size_t first);

} // namespace tintaro
