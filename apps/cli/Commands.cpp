#include "apps/cli/Commands.h"

#include "apps/cli/BundleLocation.h"
#include "apps/cli/Diagnostics.h"
#include "apps/cli/OutputBuffer.h"
#include "platform/Bundle.h"

#include <array>
#include <system_error>
#include <unistd.h>

namespace tintaro::cli {

namespace {

constexpr std::array<const Command*, 5> allCommands = {
    &nameCommand, &completeCommand, &checkTableCommand, &checkUpdateCommand, &aboutCommand};

const Command* findCommand(std::string_view name)
{
    for (const Command* command : allCommands) {
        if (command->name == name)
            return command;
    }
    return nullptr;
}

std::string overview()
{
    std::string text = "usage: tintaro SUBCOMMAND [OPTIONS] [ARGUMENTS]\n"
                       "       tintaro --help | --version\n"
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
    text += "\n"
            "Exit status: 0 on success, 1 when some input was bad or a file could not\n"
            "be used, 2 for a usage error. 'tintaro SUBCOMMAND --help' tells more.\n";
    return text;
}

std::string commandHelp(const Command& command)
{
    std::string text = "usage: tintaro ";
    text += command.synopsis;
    text += "\n\n";
    text += command.summary;
    text += "\n\n";
    text += command.details;
    return text;
}

int printHelp(const std::string& text)
{
    OutputBuffer out(STDOUT_FILENO);
    out.append(text);
    return out.flush() ? exitSuccess : exitFailure;
}

Context findBundle()
{
    Context context;
    if (const auto executable = executablePath()) {
        context.bundleCandidates = bundleCandidates(*executable);
        context.bundle = locateBundle(*executable);
    }
    // The picker is linked into the tool, so the bundle cannot be found
    // from its code's location: tell the picker where it is.
    if (context.bundle)
        platform::Bundle::registerClass("Tintaro", *context.bundle);
    return context;
}

} // namespace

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
    if (!context.bundleCandidates.empty()) {
        message += " (looked at";
        for (const auto& candidate : context.bundleCandidates)
            message += " " + candidate.string();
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
    reportError("cannot write the output: " + std::generic_category().message(out.error()));
    return false;
}

int runTintaro(std::span<const std::string_view> arguments)
{
    if (arguments.empty())
        return usageError(nullptr, "no subcommand given");

    const std::string_view first = arguments.front();
    if (first == "--help" || first == "-h" || first == "help")
        return printHelp(overview());
    if (first == "--version")
        return printHelp("tintaro " TINTARO_VERSION "\n");
    if (first.starts_with('-'))
        return usageError(nullptr, "unknown option " + quotedText(first));

    const Command* command = findCommand(first);
    if (!command)
        return usageError(nullptr, "unknown subcommand " + quotedText(first));

    const auto parsed = parseArguments(arguments.subspan(1), command->options);
    if (!parsed)
        return usageError(command, parsed.error());
    if (parsed->has("help"))
        return printHelp(commandHelp(*command));

    return command->run(*command, *parsed, findBundle());
}

} // namespace tintaro::cli
