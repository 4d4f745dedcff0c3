/*
 * Reads colours from text and finds the nearest name of a colour, both from one table file. The
 * file is loaded at the first question that needs it and kept until setTable() names another.
 * Without a path an empty table stands in, so no names are known.
 */
#include "apps/panel/PanelColourReader.h"

#include "apps/common/ColourInput.h"
#include "naming/search/NearestName.h"
#include "tables/ColourTableFile.h"

#include <utility>

namespace tintaro::panel {

struct PanelColourReader::Loaded {
    // Must stay before the reader, which is given a pointer into this table. For the same reason a
    // Loaded must not be copied or moved; it lives behind a unique_ptr.
    LoadedColourTable file;
    apps::ColourReader reader;

    explicit Loaded(LoadedColourTable loadedFile)
        : file(std::move(loadedFile)), reader(file.table.count() > 0 ? &file.table : nullptr, true)
    {
    }
};

PanelColourReader::PanelColourReader(std::optional<std::filesystem::path> table) : table_(std::move(table)) {}

PanelColourReader::~PanelColourReader() = default;

void PanelColourReader::setTable(std::optional<std::filesystem::path> table)
{
    table_ = std::move(table);
    // Drops the old table at once; the new one is read at the next question. Pointers from
    // loaded() end here.
    loaded_.reset();
}

const PanelColourReader::Loaded* PanelColourReader::loaded() const
{
    if (!loaded_)
        loaded_ = std::make_unique<Loaded>(table_ ? loadColourTableFile(*table_) : LoadedColourTable{});
    return loaded_.get();
}

std::optional<QColor> PanelColourReader::read(const QString& text) const
{
    // Checked first, so an overlong text costs neither a table load nor a parse.
    if (text.size() > longestText)
        return std::nullopt;
    // A copied line keeps its line break; the reader itself trims blanks.
    const auto read = loaded()->reader.read(text.trimmed().toStdString());
    if (!read)
        return std::nullopt;
    return QColor(read.value().colour.red, read.value().colour.green, read.value().colour.blue);
}

std::string PanelColourReader::whyNot(const QString& text) const
{
    if (text.size() > longestText)
        return "the text is too long to be a colour";
    const auto read = loaded()->reader.read(text.trimmed().toStdString());
    // Empty means that the text does read as a colour.
    return read ? std::string() : read.error();
}

std::optional<PanelColourReader::Named> PanelColourReader::nearestName(const QColor& colour) const
{
    const naming::ColourTable& table = loaded()->file.table;
    if (table.count() == 0)
        return std::nullopt;
    const naming::NamingResult named = naming::nameColour(table, {colour.red(), colour.green(), colour.blue()});
    if (!named.entry)
        return std::nullopt;
    // The texts are copied, so the result outlives a change of table.
    return Named{std::string(named.entry->name()), std::string(named.entry->colourText()), named.closeness};
}

} // namespace tintaro::panel
