#pragma once

#include "tables/ColourTableFile.h"

#include <optional>
#include <string>
#include <string_view>

namespace tintaro::cli {

/// What check-table adds to the loader's verdict, leaving the table as the
/// loader made it: each problem's entry index (its place in table order),
/// notes for names holding control characters and for colour texts read
/// only in part (text after the three pairs, a first character other than
/// '#'), an error for a table with no colours; and, given the bytes of an
/// XML property list, the line of each entry's problem, a note for each name
/// given twice (which value is kept) and where a broken document breaks
/// (malformed XML, a stray byte that is no UTF-8, a NUL character).
void addTableFindings(LoadedColourTable& loaded, std::optional<std::string_view> bytes);

/// The file's bytes again, for addTableFindings: a regular file only
/// (standard input and pipes cannot be read twice), within the loader's
/// byte limit; nothing otherwise.
std::optional<std::string> bytesToLocateIn(const std::string& path);

} // namespace tintaro::cli
