#pragma once

// Colour tables in JSON: an object from colour name to colour text,
// {"Tangerine": "#f28500", ...}, or an array of objects with "name" and
// "hex" members, [{"name": "Tangerine", "hex": "#f28500"}, ...]; other
// members of those objects are passed over.

#include "tables/FoundEntries.h"

#include <string_view>

namespace tintaro::tables {

/// Reads a JSON colour table (RFC 8259, UTF-8). Without recursion: nesting
/// deeper than 64 levels or more than 4,194,304 values make the document a
/// broken one, as does any syntax error.
void readJsonTable(std::string_view bytes, FoundEntries& found);

} // namespace tintaro::tables
