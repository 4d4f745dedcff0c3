#pragma once

// Which names the Tintaro page is given: the name list the panel's settings
// choose, while it is installed, or the bundle's own table.

#include "apps/common/NameLists.h"
#include "platform/PickerPlugin.h"

#include <QString>

#include <filesystem>
#include <optional>
#include <vector>

namespace tintaro::panel {

/// The list the page names from at this start.
struct NameListInEffect {
    /// The key of the list in effect: the one chosen, or the shipped
    /// table's (css) when that is gone.
    QString key;
    /// Its property list; nothing for the bundle's own table.
    std::optional<std::filesystem::path> file;
    /// Why the list chosen is not the one in effect; empty when it is.
    QString note;
};

/// The list in effect for `chosen` (empty: none chosen) among the lists of
/// `index` (null: none found): the chosen one when the index names it and
/// its file is a regular file, otherwise the shipped table with a note.
NameListInEffect nameListInEffect(const QString& chosen, const apps::NameListIndex* index);

/// The installed name lists as the panel finds them from where it runs
/// (platform::nameListFolders), or nothing when none are; says on standard
/// error why their index cannot be read.
std::optional<apps::NameListIndex> installedNameLists();

/// The installed name lists, and the one in effect for the choice the
/// settings hold.
struct PanelNameLists {
    /// Whether `index` was looked for: only for a choice other than the
    /// shipped table, which needs no index.
    bool indexRead = false;
    std::optional<apps::NameListIndex> index;  // nothing: none installed, or not read
    NameListInEffect inEffect;
};

/// The list in effect for `chosen`, with the installed lists when they were
/// needed to find it; says on standard error why their index cannot be
/// read, or why the list chosen is not the one in effect.
PanelNameLists panelNameLists(const QString& chosen);

/// The colour table the Tintaro page in `pickersDirectory` names from: the
/// file of the list in effect, or the bundle's own.
std::filesystem::path tintaroTableInEffect(
    const std::filesystem::path& pickersDirectory, const NameListInEffect& inEffect);

/// What the panel's bundle service answers the Tintaro bundle at
/// `tintaroBundle` with: its resource "colors" of type "plist" is the list
/// in effect, or the bundle's own file (no answer).
std::vector<platform::ResourceAnswer> colourTableAnswers(
    const std::filesystem::path& tintaroBundle, const NameListInEffect& inEffect);

} // namespace tintaro::panel
