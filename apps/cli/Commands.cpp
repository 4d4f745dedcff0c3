/*
 * Dispatches the command line: runTintaro answers help and version requests itself, and otherwise
 * finds the subcommand, parses the remaining arguments with its options and calls its run
 * function. One table of command pointers serves the lookup, the spelling suggestions and the help
 * texts. Errors in usage go through usageError, which reports them and yields the exit status to
 * return. The Context handed to a command searches for the picker's bundle on the first request
 * and keeps the result, found or not.
 */
#include "apps/cli/Commands.h"

#include "apps/cli/BundleLocation.h"
#include "apps/cli/BundleSearchText.h"
#include "apps/cli/Diagnostics.h"
#include "apps/cli/HelpTopics.h"
#include "apps/cli/OutputBuffer.h"
#include "apps/cli/Suggestion.h"
#include "platform/PickerFolders.h"

#include <algorithm>
#include <array>
#include <system_error>
#include <vector>
#include <unistd.h>

namespace tintaro::cli {

namespace {

// The order here is the order of the help. The size is written out, so it must change with the
// list: a size too large would leave null pointers at the end, which the loops below dereference.
constexpr std::array<const Command*, 7> allCommands = {&nameCommand, &scanCommand, &namesCommand, &completeCommand,
    &checkTableCommand, &checkUpdateCommand, &aboutCommand};

const Command* findCommand(std::string_view name)
{
    for (const Command* command : allCommands) {
        if (command->name == name)
            return command;
    }
    return nullptr;
}

/// The subcommand a mistyped name most likely meant.
const Command* nearestCommand(std::string_view typed)
{
    std::array<std::string_view, allCommands.size()> names;
    // Keeps names[i] in step with allCommands[i], because nearestWord answers with an index that
    // is then used on the command table.
    std::transform(allCommands.begin(), allCommands.end(), names.begin(),
        [](const Command* command) { return command->name; });
    const auto nearest = nearestWord(typed, names);
    return nearest ? allCommands[*nearest] : nullptr;
}

// Shared by a mistyped subcommand and a mistyped argument of "help"; the suggestion covers
// subcommands only, not help topics.
int unknownCommand(std::string_view typed)
{
    std::string message = "unknown subcommand " + quotedText(typed);
    if (const Command* nearest = nearestCommand(typed))
        message += " (did you mean `" + std::string(nearest->name) + "`?)";
    return usageError(nullptr, message);
}

// The subcommands, help topics and table locations are read from their own lists, so a new entry
// appears here without editing this text; only the prose between them is fixed.
std::string overviewText()
{
    std::string text = "usage: tintaro SUBCOMMAND [OPTIONS] [ARGUMENTS]\n"
                       "       tintaro help [SUBCOMMAND] | --help | --version\n"
                       "\n"
                       "Names colours as the Tintaro colour picker does, from the same table and\n"
                       "by the same rules.\n"
                       "\n"
                       "Subcommands:\n";
    for (const Command* command : allCommands) {
        text += "  tintaro ";
        text += command->synopsis;
        text += "\n      ";
        text += command->summary;
        text += '\n';
    }
    text += "\nHelp topics:\n";
    for (const HelpTopic& topic : helpTopics()) {
        text += "  tintaro help ";
        text += topic.name;
        text += "\n      ";
        text += topic.summary;
        text += '\n';
    }
    text += "\n"
            "Options of the subcommands: short ones bundle (-jn2 is -j -n 2); -- ends\n"
            "the options.\n"
            "\n"
            "Colours (tintaro name): #rrggbb, #rgb, #rrggbbaa, #rgba (the # optional),\n"
            "R,G,B or R G B (integers 0-255), CSS rgb() and rgba(), or a colour name of\n"
            "the table; and every other CSS colour: hsl(), hwb(), lab(), lch(), oklab(),\n"
            "oklch(), color(), the CSS colour names. 'tintaro help colours' lists them\n"
            "all.\n"
            "\n"
            "Closeness: how near the named colour is, as the picker shows it. 100 is\n"
            "the very colour; it falls with the squared RGB distance, on a scale set\n"
            "by the table's size (the more entries, the closer they lie, and the faster\n"
            "closeness falls), and goes below 0 for colours far from every entry.\n"
            "\n"
            "The colour table: the first of these that is there (in a bundle, its\n"
            "Contents/Resources/colors.plist; BINDIR is the folder of the program):\n";
    for (const SearchPlace& place : tableSearchOrder())
        text += "  " + place.where + "\n      " + place.what + "\n";
    text += "\n"
            "Text output and messages escape tabs, line breaks, backslashes, control\n"
            "characters and the invisible characters that reorder or hide text in the\n"
            "texts they show (\\t, \\n, \\\\, \\xNN for each byte); --json output is JSON.\n"
            "\n"
            "Exit status: 0 on success, 1 when some input was bad or a file could not\n"
            "be used, 2 for a usage error. 'tintaro help SUBCOMMAND' or 'tintaro\n"
            "SUBCOMMAND --help' tells more.\n";
    return text;
}

std::string commandHelpText(const Command& command)
{
    std::string text = "usage: tintaro ";
    text += command.synopsis;
    text += "\n\n";
    text += command.summary;
    text += "\n\n";
    text += command.details;
    return text;
}

// Help that was asked for goes to standard output and ends with success, unlike the usage hint of
// usageError. A failed write still turns the status into exitFailure.
int printHelp(const std::string& text)
{
    OutputBuffer out(STDOUT_FILENO);
    out.append(text);
    return flushOutput(out) ? exitSuccess : exitFailure;
}

} // namespace

const std::optional<std::filesystem::path>& Context::bundle() const
{
    findBundle();
    return bundle_;
}

const std::vector<std::filesystem::path>& Context::bundleCandidates() const
{
    findBundle();
    return bundleCandidates_;
}

void Context::findBundle() const
{
    // A flag of its own is needed because an empty bundle_ is also a valid outcome: without it, a
    // search that found nothing would be repeated at every call.
    if (searched_)
        return;
    searched_ = true;
    // The cli:: is required: inside the class, the plain name would mean the member function
    // bundleCandidates(), which takes no argument.
    bundleCandidates_ = cli::bundleCandidates(platform::runningExecutable());
    bundle_ = locateBundle(bundleCandidates_);
}

std::span<const Command* const> allSubcommands()
{
    return allCommands;
}

std::string overviewHelp()
{
    return overviewText();
}

std::string subcommandHelp(const Command& command)
{
    return commandHelpText(command);
}

// Prints the message first and the hint after it. A null command means that no subcommand is known
// yet, so the general usage line and the general --help are shown instead.
int usageError(const Command* command, std::string_view message)
{
    reportError(message);
    std::string hint = "usage: tintaro ";
    hint += command ? command->synopsis : std::string_view("SUBCOMMAND [OPTIONS] [ARGUMENTS]");
    hint += command ? "\n(see 'tintaro " + std::string(command->name) + " --help')\n"
                    : std::string("\n(see 'tintaro --help')\n");
    writeToStandardError(hint);
    return exitUsage;
}

std::string bundleMissingMessage(const Context& context)
{
    std::string message = "cannot find the picker's bundle Tintaro.colorPicker";
    // With no candidates the parenthesis is left out altogether, rather than printed empty.
    if (!context.bundleCandidates().empty()) {
        message += " (looked at";
        for (const auto& candidate : context.bundleCandidates()) {
            message += ' ';
            message += candidate.string();
        }
        message += ")";
    }
    return message;
}

int bundleMissing(const Context& context)
{
    reportError(bundleMissingMessage(context));
    return exitFailure;
}

bool flushOutput(OutputBuffer& out)
{
    if (out.flush())
        return true;
    // The text has to come from the buffer's stored error code, which is read as an errno value.
    reportError("cannot write the output: " + std::generic_category().message(out.error()));
    return false;
}

int runTintaro(std::span<const std::string_view> arguments)
{
    if (arguments.empty())
        return usageError(nullptr, "no subcommand given");

    const std::string_view first = arguments.front();
    if (first == "--help" || first == "-h")
        return printHelp(overviewText());
    if (first == "help") {
        if (arguments.size() == 1)
            return printHelp(overviewText());
        if (arguments.size() > 2)
            return usageError(nullptr, "help takes at most one SUBCOMMAND");
        // Commands are tried before topics, so a topic with the same name as a command could not
        // be reached here.
        if (const Command* command = findCommand(arguments[1]))
            return printHelp(commandHelpText(*command));
        if (const HelpTopic* topic = findHelpTopic(arguments[1]))
            return printHelp(std::string(topic->text));
        return unknownCommand(arguments[1]);
    }
    // The version is joined to the text by the compiler, so TINTARO_VERSION must be defined as a
    // string literal.
    if (first == "--version")
        return printHelp("tintaro " TINTARO_VERSION "\n");
    // Options before the subcommand are the tool's own; a subcommand's options have to follow its
    // name, as in "tintaro complete -t FILE".
    if (first.starts_with('-')) {
        std::string message = "unknown option " + quotedText(first);
        constexpr std::string_view toolOptions[] = {"--help", "--version"};
        if (const auto nearest = nearestWord(first, toolOptions))
            message += " (did you mean `" + std::string(toolOptions[*nearest]) + "`?)";
        return usageError(nullptr, message);
    }

    const Command* command = findCommand(first);
    if (!command)
        return unknownCommand(first);

    const auto parsed = parseArguments(arguments.subspan(1), command->options);
    if (!parsed)
        return usageError(command, parsed.error());
    // Asked only after parsing succeeded, so an unknown option beside --help is still a usage
    // error. Asked before run, so help works without the arguments a command requires, and no
    // command has to handle the option itself.
    if (parsed->has("help"))
        return printHelp(commandHelpText(*command));

    // Costs nothing until a command asks for the bundle, and lives as long as the run call that
    // refers to it.
    const Context context;
    return command->run(*command, *parsed, context);
}

} // namespace tintaro::cli
