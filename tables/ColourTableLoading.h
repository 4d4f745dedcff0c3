#pragma once

// Loading a colour table in whichever format it is kept: property list,
// JSON, CSV or TSV, GIMP palette. Every format follows the same rules (see
// FoundEntries.h); a property list is loaded exactly as the picker loads it.

#include "tables/ColourTableFile.h"

#include <string>
#include <string_view>

namespace tintaro::tables {

/// From the bytes of a file.
LoadedColourTable loadColourTableInAnyFormat(std::string_view bytes, const ColourTableLimits& limits = {});

/// From a file, or from standard input for "-". Reads until the end rather
/// than by the file's size, so pipes and process substitution work; a file
/// that cannot be opened says why ("No such file or directory").
LoadedColourTable loadColourTableFileInAnyFormat(const std::string& path, const ColourTableLimits& limits = {});

} // namespace tintaro::tables
