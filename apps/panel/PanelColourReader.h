#pragma once

#include <QColor>
#include <QString>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace tintaro::panel {

/// Reads colours given to the panel as text (pasted, dropped, --color) in
/// every form `tintaro name` reads: hexadecimal with or without #, R,G,B,
/// every CSS colour form, and the names of the Tintaro bundle's table in
/// the table's case or in any case (apps/common/ColourInput.h, the same
/// rules). The table is loaded when first needed, once.
class PanelColourReader {
public:
    /// `table`: the Tintaro bundle's colour table, or none (CSS's names only).
    explicit PanelColourReader(std::optional<std::filesystem::path> table = std::nullopt);
    ~PanelColourReader();
    PanelColourReader(const PanelColourReader&) = delete;
    PanelColourReader& operator=(const PanelColourReader&) = delete;

    void setTable(std::optional<std::filesystem::path> table);

    /// The colour, or nothing for a text that is none (or far too long to be one).
    std::optional<QColor> read(const QString& text) const;
    /// Why `text` is no colour, for a message.
    std::string whyNot(const QString& text) const;

    /// The table's entry nearest to `colour` (as the page names it): its
    /// name, its colour text and how close it is, in percent; nothing
    /// without a table.
    struct Named {
        std::string name;
        std::string colourText;
        int closeness = 0;
    };
    std::optional<Named> nearestName(const QColor& colour) const;

    /// Longer texts are no colour of any form (a CSS function of a few
    /// dozen characters is the longest one writes).
    static constexpr qsizetype longestText = 4096;

private:
    struct Loaded;
    const Loaded* loaded() const;

    std::optional<std::filesystem::path> table_;
    mutable std::unique_ptr<Loaded> loaded_;
};

} // namespace tintaro::panel
