#pragma once

// Colour tables as comma- or tab-separated values (RFC 4180): a header
// line naming a "name" and a "hex" column (in any order, any case, other
// columns allowed), then one entry a line. Lines end in CRLF or LF; a field
// in double quotes may hold separators, line ends and "" for a quote.

#include "tables/FoundEntries.h"

#include <optional>
#include <string_view>

namespace tintaro::tables {

/// Where a header line puts the two columns, and the separator it uses
/// (a tab when the line has a tab and no comma, else a comma); nothing when
/// the first line is no such header.
struct CsvHeader {
    char separator;
    std::size_t nameColumn;
    std::size_t hexColumn;
    std::size_t columns;
};
std::optional<CsvHeader> readCsvHeader(std::string_view bytes);

/// Reads a CSV or TSV colour table. A quoted field that never ends, or
/// text after a closing quote, breaks the document; a row without the name
/// or the hex column is left out with an error. Names are kept exactly as
/// written; colour texts are trimmed of blanks.
void readCsvTable(std::string_view bytes, FoundEntries& found);

} // namespace tintaro::tables
