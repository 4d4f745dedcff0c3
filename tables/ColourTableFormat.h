#pragma once

// The formats a colour table file can have, told apart by content.

#include <string_view>

namespace tintaro::tables {

enum class ColourTableFormat {
    PropertyList,  // XML or binary
    Json,
    Csv,           // or TSV
    GimpPalette,   // GIMP and Inkscape .gpl
    Unknown,
};

/// From the first bytes: "bplist" or "<" for a property list, "{" or "["
/// for JSON, "GIMP Palette" for a palette, a header line with "name" and
/// "hex" columns for CSV or TSV. A byte order mark and blanks in front are
/// passed over; file names play no part.
ColourTableFormat detectColourTableFormat(std::string_view bytes);

} // namespace tintaro::tables
