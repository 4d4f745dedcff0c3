/*
 * Decides a colour table's format by content in a fixed order, where the first match wins: binary
 * signature, first non-blank character, palette test, then CSV header.
 */
#include "tables/ColourTableFormat.h"

#include "tables/CsvTableReader.h"
#include "tables/GplTableReader.h"

namespace tintaro::tables {

ColourTableFormat detectColourTableFormat(std::string_view bytes)
{
    if (bytes.starts_with("bplist"))
        return ColourTableFormat::PropertyList;
    std::string_view text = bytes.starts_with("\xEF\xBB\xBF") ? bytes.substr(3) : bytes;
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first != std::string_view::npos) {
        const char c = text[first];
        if (c == '<')
            return ColourTableFormat::PropertyList;
        if (c == '{' || c == '[')
            return ColourTableFormat::Json;
    }
    if (looksLikeGimpPalette(bytes))
        return ColourTableFormat::GimpPalette;
    // Gets `bytes` rather than `text`, since readCsvHeader drops a byte order mark itself.
    if (readCsvHeader(bytes))
        return ColourTableFormat::Csv;
    return ColourTableFormat::Unknown;
}

} // namespace tintaro::tables
