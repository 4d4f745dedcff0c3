#pragma once

// Colour tables as GIMP or Inkscape palettes (.gpl): the line "GIMP
// Palette", optional "Name:" and "Columns:" lines and "#" comments, then one
// colour a line: red, green and blue as decimal numbers 0–255 separated by
// blanks or tabs, and the rest of the line, trimmed of blanks and tabs, as
// the colour's name (which may be empty).

#include "tables/FoundEntries.h"

#include <string_view>

namespace tintaro::tables {

/// Whether the bytes begin with the palette's first line.
bool looksLikeGimpPalette(std::string_view bytes);

/// Reads a palette. A colour line that cannot be read is left out with an
/// error; each colour's text is written "#rrggbb".
void readGplTable(std::string_view bytes, FoundEntries& found);

} // namespace tintaro::tables
