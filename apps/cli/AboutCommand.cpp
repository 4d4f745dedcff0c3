// tintaro about: what the picker's about sheet shows.

#include "picker/about/UpdateSettings.h"
#include "apps/cli/Commands.h"
#include "apps/cli/Diagnostics.h"
#include "apps/cli/HostedPicker.h"
#include "apps/cli/JsonWriter.h"
#include "apps/cli/OutputBuffer.h"
#include "base/TextEscape.h"
#include "platform/Controls.h"
#include "platform/StyledText.h"

#include <unistd.h>

namespace tintaro::cli {

namespace {

// The flag says whether an option takes a value: credits is read with value(), json is only tested
// with has().
constexpr OptionSpec aboutOptions[] = {
    {"help", false},
    {"credits", true},
    {"json", false},
};

// The three texts as plain copies, so that they outlive the hosted picker they were read from.
struct AboutSheet {
    std::string copyright;
    std::string version;
    std::string credits;  // plain text, paragraphs separated by line endings
};

/// Opens the sheet as its button would, reads it, and closes it again.
base::Result<AboutSheet, std::string> readAboutSheet(const std::filesystem::path& bundle)
{
    // Every provision runs the version check, which the sheet does not
    // need: with no address it fails at once, without going to the network.
    about::UpdateSettings settings = about::buildUpdateSettings();
    settings.updateInformationURL.clear();
    const auto hosted = hostPicker(bundle, std::move(settings));
    if (!hosted)
        return hosted.error();
    host::HeadlessPickerHost& hostedPicker = **hosted;
    auto* page = hostedPicker.find<platform::View>("colorPickerView");
    if (!page)
        return std::string("the picker's layout has no colorPickerView");

    hostedPicker.picker().showAboutPanel(*page);
    AboutSheet sheet;
    if (const auto* copyright = hostedPicker.find<platform::TextControl>("copyrightField"))
        sheet.copyright = copyright->stringValue();
    if (const auto* version = hostedPicker.find<platform::TextControl>("versionField"))
        sheet.version = version->stringValue();
    if (const auto* credits = hostedPicker.find<platform::TextView>("creditsField"))
        sheet.credits = credits->string();
    hostedPicker.picker().closeAboutPanel(*page);
    return sheet;
}

// The texts come from the bundle's files: shown escaped, the credits one
// paragraph a line.
std::string asText(const AboutSheet& sheet)
{
    std::string text = "copyright: " + base::escapedText(sheet.copyright)
        + "\nversion: " + base::escapedText(sheet.version) + "\ncredits:\n";
    std::string_view credits = sheet.credits;
    while (!credits.empty()) {
        const std::size_t end = credits.find('\n');
        base::appendEscapedText(text, credits.substr(0, end));
        text += '\n';
        if (end == std::string_view::npos)
            break;
        credits.remove_prefix(end + 1);
    }
    return text;
}

/// One object whatever happened: the texts that were read (the credits
/// only when they were), and "error" when something could not be.
std::string asJson(const AboutSheet* sheet, bool withCredits, const std::string* error)
{
    std::string line;
    JsonWriter json(line);
    json.beginObject();
    if (sheet) {
        json.key("copyright");
        json.string(sheet->copyright);
        json.key("version");
        json.string(sheet->version);
        if (withCredits) {
            json.key("credits");
            json.string(sheet->credits);
        }
    }
    if (error) {
        json.key("error");
        json.string(*error);
    }
    json.endObject();
    return line + "\n";
}

/// Ends with `message` on standard error, and in JSON with the object that
/// says so.
int fail(bool json, const AboutSheet* sheet, const std::string& message)
{
    if (json) {
        OutputBuffer out(STDOUT_FILENO);
        out.append(asJson(sheet, false, &message));
        flushOutput(out);
    }
    reportError(message);
    return exitFailure;
}

int runAbout(const Command& command, const ParsedArguments& arguments, const Context& context)
{
    if (!arguments.positionals().empty())
        return usageError(&command, "unexpected argument " + quotedText(arguments.positionals().front()));
    const bool json = arguments.has("json");
    if (!context.bundle())
        return fail(json, nullptr, bundleMissingMessage(context));

    auto sheet = readAboutSheet(*context.bundle());
    if (!sheet)
        return fail(json, nullptr, sheet.error());
    if (const auto file = arguments.value("credits")) {
        // The same reading the sheet uses for the bundle's document.
        const std::optional<platform::StyledText> credits = platform::StyledText::fromRTFFile(std::string(*file));
        if (!credits)
            return fail(json, &*sheet, "cannot read " + quotedText(*file) + " as a Rich Text Format document");
        sheet.value().credits = credits->text;
    }

    OutputBuffer out(STDOUT_FILENO);
    out.append(json ? asJson(&*sheet, true, nullptr) : asText(*sheet));
    if (!flushOutput(out))
        return exitFailure;
    return exitSuccess;
}

} // namespace

const Command aboutCommand{
    "about",
    "about [--credits FILE] [--json]",
    "Shows what the picker's about sheet shows.",
    "Opens the about sheet of a picker without a display and prints\n"
    "  copyright: ...   the copyright line\n"
    "  version: ...     the version line\n"
    "  credits:         then the credits document as plain text, each\n"
    "                   paragraph on a line of its own\n"
    "\n"
    "Options:\n"
    "  --credits FILE  show the Rich Text Format document FILE as the credits\n"
    "                  instead of the bundle's own\n"
    "  --json          one JSON object instead: copyright, version, credits,\n"
    "                  and \"error\" (the reason) when something could not be\n"
    "                  read, with what was\n"
    "  -h, --help      this help\n"
    "\n"
    "Exit status: 0 when the sheet was read, 1 when the bundle, the sheet or\n"
    "the --credits document cannot be read, 2 for a usage error.\n",
    aboutOptions,
    runAbout,
};

} // namespace tintaro::cli
