#pragma once

#include "apps/cli/CommandLine.h"

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tintaro::cli {

/// Exit statuses of every subcommand.
constexpr int exitSuccess = 0;
constexpr int exitFailure = 1;  // bad input, an unusable table, an I/O error
constexpr int exitUsage = 2;    // the command line itself was wrong

/// What every subcommand may need besides its arguments. The bundle is
/// looked for when first asked for: a command given its table as a file
/// never pays for the search (about a tenth of a small batch's run).
class Context {
public:
    /// The picker's bundle; nothing when it was not found beside the
    /// executable. The picker is linked into the tool, so it cannot find its
    /// bundle from its code's location: the commands that use the picker's
    /// class give it this one through the host they make.
    const std::optional<std::filesystem::path>& bundle() const;
    /// Where it was looked for, for messages.
    const std::vector<std::filesystem::path>& bundleCandidates() const;

private:
    void findBundle() const;

    mutable bool searched_ = false;
    mutable std::optional<std::filesystem::path> bundle_;
    mutable std::vector<std::filesystem::path> bundleCandidates_;
};

struct Command {
    std::string_view name;
    std::string_view synopsis;  // what follows "tintaro " in the usage line
    std::string_view summary;   // one line for the overview
    std::string_view details;   // the rest of the subcommand's help
    std::span<const OptionSpec> options;
    int (*run)(const Command&, const ParsedArguments&, const Context&);
};

extern const Command nameCommand;
extern const Command completeCommand;
extern const Command checkTableCommand;
extern const Command checkUpdateCommand;
extern const Command aboutCommand;
extern const Command scanCommand;
extern const Command namesCommand;

/// Every subcommand, in the order help lists them.
std::span<const Command* const> allSubcommands();

/// `tintaro --help`: the overview.
std::string overviewHelp();

/// `tintaro help COMMAND`: its usage line, summary and details.
std::string subcommandHelp(const Command& command);

/// The whole tool: `arguments` are those after the program name. Returns
/// the exit status.
int runTintaro(std::span<const std::string_view> arguments);

/// Reports a usage error (with the subcommand's usage line when there is
/// one) and gives exitUsage.
int usageError(const Command* command, std::string_view message);

/// Says that the picker's bundle was not found, and where it was looked for.
std::string bundleMissingMessage(const Context& context);

/// Reports bundleMissingMessage and gives exitFailure.
int bundleMissing(const Context& context);

class OutputBuffer;

/// Writes out what `out` still holds; when it cannot, reports why and gives
/// false, for the command to end with exitFailure.
bool flushOutput(OutputBuffer& out);

} // namespace tintaro::cli
