/*
 * Settles which table a subcommand names from and opens it. Without --names the choice falls to
 * --table or the default; with it, the shipped key opens the shipped table directly, and any other
 * key is looked up in the index that shippedNameLists reads. Failures are reported on the way, so
 * a caller gets either an open table or an exit status.
 */
#include "apps/cli/TableChoice.h"

#include "apps/cli/Diagnostics.h"
#include "apps/cli/Suggestion.h"
#include "base/TextEscape.h"
#include "platform/NameListFolders.h"
#include "platform/PickerFolders.h"

namespace tintaro::cli {

base::Result<apps::NameListIndex, std::string> shippedNameLists()
{
    const std::optional<std::filesystem::path> executable = platform::runningExecutable();
    // Once a folder is found, its index's result is returned as it is, error included; the message
    // below is only for no folder found.
    if (const std::optional<std::filesystem::path> folder = platform::findNameListFolder(executable))
        return apps::readNameListIndex(*folder);
    std::string message = "cannot find the name lists (looked for LISTS in";
    for (const std::filesystem::path& folder : platform::nameListFolders(executable))
        message += ' ' + base::escapedText(folder.string());
    return message + ")";
}

std::string unknownNameListMessage(std::string_view typed, const std::vector<std::string_view>& keys)
{
    std::string message = "no name list " + quotedText(typed);
    // nearestWord returns a position in `keys`, so the suggestion is spelt as the list has it, not
    // as typed.
    if (const auto nearest = nearestWord(typed, keys))
        message += " (did you mean `" + std::string(keys[*nearest]) + "`?)";
    message += "; the lists:";
    for (const std::string_view key : keys)
        message += ' ' + std::string(key);
    return message + " ('tintaro names' describes them)";
}

base::Result<TableSource, int> openChosenTable(
    const Command& command, const ParsedArguments& arguments, const Context& context)
{
    const auto fail = [](const std::string& message) {
        reportError(message);
        return exitFailure;
    };
    const std::optional<std::string_view> names = arguments.value(namesOption.name);
    if (!names) {
        auto source = TableSource::open(arguments.value(tableOption.name), context);
        if (!source)
            return fail(source.error());
        return std::move(source).value();
    }
    // Checked before the key is looked at, so giving both options is refused even when the key is
    // unknown.
    if (arguments.has(tableOption.name))
        return usageError(&command, "--table and --names both choose the table: give one of them");
    // Handled ahead of the index, so this key works even where the name lists cannot be found.
    if (*names == apps::shippedNameListKey) {
        auto source = TableSource::openShipped(context);
        if (!source)
            return fail(source.error());
        return std::move(source).value();
    }

    const auto index = shippedNameLists();
    if (!index)
        return fail(index.error());
    const apps::NameList* list = index->find(*names);
    if (!list) {
        // The shipped key is matched above without the index, so it is put in by hand to be listed
        // and suggested too.
        std::vector<std::string_view> keys{apps::shippedNameListKey};
        for (const std::string_view key : index->keys())
            keys.push_back(key);
        return usageError(&command, unknownNameListMessage(*names, keys));
    }
    auto source = TableSource::openListFile(
        index->pathOf(*list), quotedText(index->pathOf(*list).string()) + " (the name list " + list->key + ")");
    if (!source)
        return fail(source.error());
    return std::move(source).value();
}

} // namespace tintaro::cli
