// tintaro check-update: the picker's own version check, run as a provision
// runs it, and the update button and version field it leaves.

#include "picker/about/UpdateSettings.h"
#include "apps/cli/Commands.h"
#include "apps/cli/Diagnostics.h"
#include "apps/cli/HostedPicker.h"
#include "apps/cli/JsonWriter.h"
#include "apps/cli/OutputBuffer.h"
#include "base/TextEscape.h"
#include "base/Ascii.h"
#include "picker/about/UpdateInformation.h"
#include "platform/Controls.h"

#include <algorithm>
#include <optional>
#include <unistd.h>

namespace tintaro::cli {

namespace {

constexpr OptionSpec checkUpdateOptions[] = {
    {"help", false},
    {"url", true},
    {"json", false},
};

// What is read off the hosted picker after the check. The error goes into the JSON object only; in
// text mode the reason is left to standard error.
struct UpdateButtonState {
    bool enabled = false;
    bool drawn = false;
    std::string title;
    std::string current;
    std::optional<std::string> error;  // why the check could not answer
};

/// Whether `url` is an http or https URL with a host, and nothing in it
/// that no URL holds (blanks, control characters).
bool isUsableURL(std::string_view url)
{
    std::string_view rest;
    if (base::startsWithIgnoringAsciiCase(url, "http://"))
        rest = url.substr(7);
    else if (base::startsWithIgnoringAsciiCase(url, "https://"))
        rest = url.substr(8);
    else
        return false;
    // The cast matters where char is signed: a byte such as 0xC3 would be -61 there and count as a
    // control character. Bytes from 0x80 up are let through.
    const bool clean = std::none_of(url.begin(), url.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte <= 0x20 || byte == 0x7F;
    });
    // The host part runs to the first of / ? # or to the end of the text. From "host:80/x?y" it
    // takes "host:80", port included.
    const std::string_view host = rest.substr(0, rest.find_first_of("/?#"));
    // A leading ':' is a port without a host and a leading '@' is an empty user part, so neither
    // begins a usable address.
    return clean && !host.empty() && host.front() != ':' && host.front() != '@';
}

// The title comes from the network: shown escaped, so that it can neither
// add lines nor steer the terminal.
std::string asText(const UpdateButtonState& state)
{
    return std::string("enabled: ") + (state.enabled ? "yes" : "no") + "\n" + "drawn: " + (state.drawn ? "yes" : "no")
        + "\n" + "title: " + base::escapedText(state.title) + "\n" + "current: "
        + base::escapedText(state.current) + "\n";
}

// The error key is there only when the check gave no answer, so a reader can test for its presence
// instead of looking for an empty text.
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
    if (state.error) {
        json.key("error");
        json.string(*state.error);
    }
    json.endObject();
    return line + "\n";
}

// Hosts a picker, reads the button and version field it is left with, prints them, and only then
// settles the exit status. The order matters: the state must be out before any return that reports
// a failed check or a refused URL.
int runCheckUpdate(const Command& command, const ParsedArguments& arguments, const Context& context)
{
    if (!arguments.positionals().empty())
        return usageError(&command, "unexpected argument " + quotedText(arguments.positionals().front()));
    if (!context.bundle()) {
        // Without a picker there is no state, but JSON still says why.
        if (arguments.has("json")) {
            std::string line;
            JsonWriter json(line);
            json.beginObject();
            json.key("error");
            json.string(bundleMissingMessage(context));
            json.endObject();
            OutputBuffer out(STDOUT_FILENO);
            out.append(line + "\n");
            flushOutput(out);
        }
        return bundleMissing(context);
    }
    // A URL that cannot be fetched is a usage error, but the state is still
    // printed: the check then runs without an address and fetches nothing.
    std::optional<std::string> badURL;
    // Starts from the built-in settings, so that without --url the picker's usual address is the
    // one checked.
    about::UpdateSettings settings = about::buildUpdateSettings();
    if (const auto url = arguments.value("url")) {
        if (!isUsableURL(*url))
            badURL = "--url needs an http or https URL with a host, not " + quotedText(*url);
        settings.updateInformationURL = badURL ? std::string() : std::string(*url);
    }

    const auto hosted = hostPicker(*context.bundle(), std::move(settings));
    if (!hosted) {
        reportError(hosted.error());
        return exitFailure;
    }
    // Both controls are reached through hosted, which has to stay alive for as long as they are
    // read.
    const auto* button = (*hosted)->find<platform::Button>("updateButton");
    const auto* version = (*hosted)->find<platform::TextControl>("currentVersionField");
    if (!button || !version) {
        reportError("the picker's layout has no updateButton or currentVersionField");
        return exitFailure;
    }
    // The values are given in the order of the struct's fields. The two flags have the same type,
    // as have the two texts, so a swap would still compile. A transparent button counts as not
    // drawn, hence the negation.
    UpdateButtonState state{
        button->isEnabled(), !button->isTransparent(), button->title(), version->stringValue(), std::nullopt};
    const std::optional<about::UpdateCheckFailure>& failure = (*hosted)->picker().lastUpdateCheckFailure();
    // The refused URL takes precedence: the check has then run without an address and failed for
    // that, which would tell the user nothing about what was typed.
    if (badURL)
        state.error = *badURL;
    else if (failure)
        state.error = about::describeUpdateCheckFailure(*failure);

    // The whole state goes out whatever the check found.
    OutputBuffer out(STDOUT_FILENO);
    out.append(arguments.has("json") ? asJson(state) : asText(state));
    // A failed write is reported ahead of the check's own result, so the usage status is not
    // reached when the state could not be printed.
    if (!flushOutput(out))
        return exitFailure;
    if (badURL)
        return usageError(&command, *badURL);
    if (!failure)
        return exitSuccess;
    // The error is set whenever this point is reached: a refused URL has already returned, and a
    // failure without one has filled it in above.
    reportError("the update check could not answer: " + *state.error);
    // The fetch details are looked at only for a failure of kind Fetch. An address that passed
    // isUsableURL but that the fetcher calls a bad URL ends with the usage status; a timeout, say,
    // ends with plain failure.
    const bool badAddress = failure->kind == about::UpdateCheckFailure::Kind::Fetch
        && failure->fetch.error == platform::FetchError::BadURL;
    return badAddress ? exitUsage : exitFailure;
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
    "Texts from the network are shown escaped (\\n, \\xNN, ...).\n"
    "\n"
    "Exit status: 0 when the check answered (a newer version or none), 1 when\n"
    "it could not, with the reason on standard error (no network, the\n"
    "server's name not found (DNS), timed out, an HTTP status, not a property\n"
    "list, no CFBundleVersion, ...), 2 for a URL that is not http or https or\n"
    "cannot be parsed. The state is printed whatever the exit status.\n"
    "\n"
    "Options:\n"
    "  --url URL   fetch the update information from URL (http or https)\n"
    "              instead of the project's web site\n"
    "  --json      one JSON object instead: enabled, drawn, title, current,\n"
    "              and \"error\" (the reason) when the check could not answer\n"
    "  -h, --help  this help\n",
    checkUpdateOptions,
    runCheckUpdate,
};

} // namespace tintaro::cli
