// tintaro check-update: the picker's own version check, run as a provision
// runs it, and the update button and version field it leaves.

#include "picker/about/UpdateSettings.h"
#include "apps/cli/Commands.h"
#include "apps/cli/Diagnostics.h"
#include "apps/cli/HeadlessPicker.h"
#include "apps/cli/JsonWriter.h"
#include "apps/cli/OutputBuffer.h"
#include "platform/Controls.h"

#include <unistd.h>

namespace tintaro::cli {

namespace {

constexpr OptionSpec checkUpdateOptions[] = {
    {"help", false},
    {"url", true},
    {"json", false},
};

struct UpdateButtonState {
    bool enabled = false;
    bool drawn = false;
    std::string title;
    std::string current;
};

std::string asText(const UpdateButtonState& state)
{
    return std::string("enabled: ") + (state.enabled ? "yes" : "no") + "\n" + "drawn: " + (state.drawn ? "yes" : "no")
        + "\n" + "title: " + state.title + "\n" + "current: " + state.current + "\n";
}

std::string asJson(const UpdateButtonState& state)
{
    std::string line;
    JsonWriter json(line);
    json.beginObject();
    json.key("enabled");
    json.boolean(state.enabled);
    json.key("drawn");
    json.boolean(state.drawn);
    json.key("title");
    json.string(state.title);
    json.key("current");
    json.string(state.current);
    json.endObject();
    return line + "\n";
}

int runCheckUpdate(const Command& command, const ParsedArguments& arguments, const Context& context)
{
    if (!arguments.positionals().empty())
        return usageError(&command, "unexpected argument " + quotedText(arguments.positionals().front()));
    if (!context.bundle)
        return bundleMissing(context);
    if (const auto url = arguments.value("url"))
        about::updateSettings().updateInformationURL = std::string(*url);

    const auto host = HeadlessPicker::provide();
    if (!host) {
        reportError(host.error());
        return exitFailure;
    }
    const auto* button = (*host)->find<platform::Button>("updateButton");
    const auto* version = (*host)->find<platform::TextControl>("currentVersionField");
    if (!button || !version) {
        reportError("the picker's layout has no updateButton or currentVersionField");
        return exitFailure;
    }
    const UpdateButtonState state{
        button->isEnabled(), !button->isTransparent(), button->title(), version->stringValue()};

    OutputBuffer out(STDOUT_FILENO);
    out.append(arguments.has("json") ? asJson(state) : asText(state));
    if (!flushOutput(out))
        return exitFailure;
    // The check ran; what it found is in the output, a failed fetch included.
    return exitSuccess;
}

} // namespace

const Command checkUpdateCommand{
    "check-update",
    "check-update [--url URL] [--json]",
    "Runs the picker's version check and shows the update button it leaves.",
    "Provides the picker's view as a colour panel does, which fetches the\n"
    "update information file and sets the update button from it, then prints\n"
    "  enabled: yes|no   whether the button can be pressed\n"
    "  drawn: yes|no     whether it is shown (no when the check found nothing)\n"
    "  title: ...        its title, such as \"Get v2.1\" or \"(up to date)\"\n"
    "  current: ...      the version field, \"v\" and the picker's version\n"
    "Exit status 0 whenever the check ran: a failed fetch shows as drawn: no.\n"
    "\n"
    "Options:\n"
    "  --url URL  fetch the update information from URL (http or https)\n"
    "             instead of the project's web site\n"
    "  --json     one JSON object instead: enabled, drawn, title, current\n",
    checkUpdateOptions,
    runCheckUpdate,
};

} // namespace tintaro::cli
