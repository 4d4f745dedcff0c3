#pragma once

#include "platform/Colour.h"

#include <QString>

#include <optional>

namespace tintaro::panel {

/// What the panel remembers between runs (QSettings, organisation
/// "Tintaro", application "tintaro-panel"): the last colour, exactly as the
/// panel held it (components outside 0-1 too), and the last page.
struct PanelSettings {
    std::optional<platform::Colour> colour;
    std::optional<QString> page;

    static PanelSettings load();
    void save() const;
};

} // namespace tintaro::panel
