/*
 * Decides which colour table names are taken from and carries that decision to those who need the
 * file. panelNameLists() reads the installed index when the choice calls for it, then
 * nameListInEffect() checks the choice against it. The result either holds a file, for an
 * installed list, or none, which stands for the bundle's own table. The last two functions turn
 * that result into a path and into a resource answer.
 */
#include "apps/panel/NameListChoice.h"

#include "apps/panel/MessageText.h"
#include "apps/panel/PickersDirectory.h"
#include "platform/NameListFolders.h"
#include "platform/PickerFolders.h"

#include <cstdio>
#include <system_error>

namespace tintaro::panel {

NameListInEffect nameListInEffect(const QString& chosen, const apps::NameListIndex* index)
{
    const QString shipped = QString::fromLatin1(apps::shippedNameListKey.data(),
        static_cast<qsizetype>(apps::shippedNameListKey.size()));
    // No choice and an explicit choice of the shipped table are the same case, and neither gives a
    // note.
    if (chosen.isEmpty() || chosen == shipped)
        return {shipped, std::nullopt, QString()};
    const QString fallBack
        = QStringLiteral("The name list \u201c%1\u201d is not installed: Tintaro names from its own table.").arg(chosen);
    const apps::NameList* list = index ? index->find(chosen.toStdString()) : nullptr;
    if (!list)
        return {shipped, std::nullopt, fallBack};
    std::filesystem::path file = index->pathOf(*list);
    // With an error code the check does not throw; a file that cannot be examined counts as not
    // installed.
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error))
        return {shipped, std::nullopt, fallBack};
    return {chosen, std::move(file), QString()};
}

std::optional<apps::NameListIndex> installedNameLists()
{
    const auto folder = platform::findNameListFolder(platform::runningExecutable());
    if (!folder)
        return std::nullopt;
    auto index = apps::readNameListIndex(*folder);
    if (!index) {
        std::fprintf(stderr, "tintaro-panel: %s\n", messageText(index.error()).c_str());
        return std::nullopt;
    }
    return std::move(index).value();
}

PanelNameLists panelNameLists(const QString& chosen)
{
    PanelNameLists found;
    const QString shipped = QString::fromLatin1(apps::shippedNameListKey.data(),
        static_cast<qsizetype>(apps::shippedNameListKey.size()));
    // The shipped table is in effect without reading the index.
    if (!chosen.isEmpty() && chosen != shipped) {
        found.index = installedNameLists();
        // Set even when no index was found, which tells "looked for and missing" from "not looked
        // for".
        found.indexRead = true;
    }
    // The result holds copies of the key and the path, so it does not depend on the index staying
    // where it is.
    found.inEffect = nameListInEffect(chosen, found.index ? &*found.index : nullptr);
    if (!found.inEffect.note.isEmpty())
        std::fprintf(stderr, "tintaro-panel: %s\n", messageText(found.inEffect.note.toStdString()).c_str());
    return found;
}

std::filesystem::path tintaroTableInEffect(
    const std::filesystem::path& pickersDirectory, const NameListInEffect& inEffect)
{
    return inEffect.file.value_or(tintaroTablePath(pickersDirectory));
}

std::vector<platform::ResourceAnswer> colourTableAnswers(
    const std::filesystem::path& tintaroBundle, const NameListInEffect& inEffect)
{
    // No answer leaves the bundle to find its own file.
    if (!inEffect.file)
        return {};
    std::error_code error;
    // Resolved against the current directory: in /opt, "a/../X.colorPicker/" becomes
    // "/opt/X.colorPicker/", and the step below drops the last slash. If resolving fails, the path
    // is normalised as given.
    std::filesystem::path bundle = std::filesystem::absolute(tintaroBundle, error).lexically_normal();
    if (error)
        bundle = tintaroBundle.lexically_normal();
    // "X.colorPicker/" and "X.colorPicker" are one bundle, as Bundle::atPath has it.
    if (!bundle.has_filename() && bundle.has_parent_path())
        bundle = bundle.parent_path();
    return {{std::move(bundle), "colors", "plist", *inEffect.file}};
}

} // namespace tintaro::panel
