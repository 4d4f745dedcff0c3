#pragma once

#include "apps/cli/Commands.h"
#include "apps/cli/TableSource.h"
#include "apps/common/NameLists.h"
#include "base/Result.h"

#include <string>

namespace tintaro::cli {

/// The options that choose the table a subcommand names from: --table FILE
/// or --names LIST, never both.
inline constexpr OptionSpec tableOption{"table", true, 't'};
inline constexpr OptionSpec namesOption{"names", true};

/// The name lists shipped beside the table, as the tool finds them from
/// where it runs; a message saying where they were looked for when they
/// are not there or their index cannot be read.
base::Result<apps::NameListIndex, std::string> shippedNameLists();

/// The table that `arguments` choose (see TableSource::open for --table and
/// the default): with --names LIST, that list, the shipped table for
/// "css". A usage error (both options, an unknown LIST, with the known keys
/// and the nearest one) or a table that cannot be used is reported here;
/// the error is then the exit status to end with.
base::Result<TableSource, int> openChosenTable(
    const Command& command, const ParsedArguments& arguments, const Context& context);

/// What --names LIST answers for a LIST that names no list: the known keys,
/// and the nearest when one is near.
std::string unknownNameListMessage(std::string_view typed, const std::vector<std::string_view>& keys);

} // namespace tintaro::cli
