#pragma once

#include "naming/table/ColourTable.h"
#include "tables/LoadedColourTable.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tintaro {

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
