#pragma once

#include "apps/panel/ColourHistory.h"
#include "apps/panel/CopyForms.h"
#include "platform/Colour.h"

#include <QByteArray>
#include <QColor>
#include <QString>

#include <optional>

namespace tintaro::panel {

/// What the panel remembers between runs (QSettings, organisation
/// "Tintaro", application "tintaro-panel"): the last colour, exactly as the
/// panel held it (components outside 0-1 too), the last page, where the
/// window was and its size, the colour contrasted against, the history and
/// the name list chosen.
struct PanelSettings {
    std::optional<platform::Colour> colour = std::nullopt;
    std::optional<QString> page = std::nullopt;
    /// QWidget::saveGeometry's bytes, at most maximumGeometryBytes.
    std::optional<QByteArray> geometry = std::nullopt;
    /// The colour the contrast figure is taken against (8-bit, opaque).
    std::optional<QColor> contrastAgainst = std::nullopt;
    /// The colours the panel took last, newest first.
    std::optional<ColourHistory> history = std::nullopt;
    /// The form "Copy as" last copied in, which Ctrl+Shift+C copies in.
    std::optional<CopyForm> copyForm = std::nullopt;
    /// The key of the name list the Tintaro page names from (css: its own
    /// table); saved the moment it is chosen, by saveNameList.
    std::optional<QString> nameList = std::nullopt;

    /// Far more than Qt writes (under 100 bytes); anything longer is no
    /// geometry of ours and is not read.
    static constexpr qsizetype maximumGeometryBytes = 4096;

    static PanelSettings load();
    void save() const;
    /// Keeps the name list chosen, leaving everything else as it is.
    static void saveNameList(const QString& key);
};

} // namespace tintaro::panel
