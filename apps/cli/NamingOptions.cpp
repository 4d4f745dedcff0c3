/*
 * Reads the options that the naming subcommands share into one settings object, and builds the
 * searches for the chosen metric. The first wrong value ends the reading, with its message
 * reported and the exit status returned in place of the settings.
 */
#include "apps/cli/NamingOptions.h"

#include "apps/cli/Diagnostics.h"

#include <string>

namespace tintaro::cli {

base::Result<ColourNamer::Settings, int> readNamingOptions(const Command& command, const ParsedArguments& arguments)
{
    ColourNamer::Settings settings;
    if (const auto count = arguments.value(topOption.name)) {
        // An empty result means the text was no count in range. Without --top the default stays as
        // it is.
        settings.top = parseCount(*count);
        if (!settings.top) {
            return usageError(&command,
                "--top needs a whole number from 1 to " + std::to_string(maxCount) + ", not " + quotedText(*count));
        }
    }
    if (const auto name = arguments.value(metricOption.name)) {
        const auto named = naming::metricNamed(*name);
        if (!named)
            return usageError(&command, "--metric takes rgb, oklab or ciede2000, not " + quotedText(*name));
        settings.metric = *named;
    }
    settings.json = arguments.has(jsonOption.name);
    settings.describe = arguments.has(describeOption.name);
    return settings;
}

NamingSearches::NamingSearches(const naming::ColourTable& table, naming::ColourMetric metric) : rgb_(table)
{
    // The RGB search is built for every metric, the perceptual one only when it will be used.
    if (metric != naming::ColourMetric::Rgb)
        perceptual_.emplace(table, metric);
}

} // namespace tintaro::cli
