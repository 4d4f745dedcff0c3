#pragma once

#include "apps/cli/Commands.h"
#include "naming/table/ColourTable.h"
#include "base/Result.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace tintaro::cli {

/// The colour table a subcommand names or completes from: a file given
/// with --table, or else the picker's own shared table, loaded from the
/// bundle as the picker loads it.
class TableSource {
public:
    /// The table, or a message saying why there is no usable one: the file
    /// or the bundle cannot be read, is not a colour table, or holds no
    /// colours. Problems with single entries of a --table file leave those
    /// entries out and are summed up in one warning on standard error.
    static base::Result<TableSource, std::string> open(
        std::optional<std::string_view> file, const Context& context);

    /// The file that open() would read for `file`: `file` itself, else the
    /// one $TINTARO_TABLE names (set and not empty); nothing for the
    /// picker's own table. "-" is standard input.
    static std::optional<std::string> chosenFile(std::optional<std::string_view> file);

    /// The picker's own table, whatever $TINTARO_TABLE says: the shipped
    /// list.
    static base::Result<TableSource, std::string> openShipped(const Context& context);

    /// A name list's property list, `shown` naming it in messages.
    static base::Result<TableSource, std::string> openListFile(
        const std::filesystem::path& file, const std::string& shown);

    const naming::ColourTable& table() const { return *table_; }

private:
    TableSource() = default;

    std::unique_ptr<const naming::ColourTable> owned_;
    const naming::ColourTable* table_ = nullptr;
};

} // namespace tintaro::cli
