#pragma once

// What `tintaro name` and `tintaro scan` share of their options: the output
// form (--json, --top) and the metric (--metric), read the same way with the
// same messages, and the searches they make. The table's options are in
// TableChoice.h.

#include "apps/cli/ColourNamer.h"
#include "apps/cli/CommandLine.h"
#include "apps/cli/Commands.h"
#include "naming/perceptual/PerceptualSearch.h"
#include "naming/search/RgbSearch.h"

#include <optional>

namespace tintaro::cli {

/// The specs of the shared options, for each subcommand's own table.
inline constexpr OptionSpec jsonOption{"json", false, 'j'};
inline constexpr OptionSpec topOption{"top", true, 'n'};
inline constexpr OptionSpec describeOption{"describe", false};
inline constexpr OptionSpec metricOption{"metric", true};

/// --json, --top, --metric and --describe read into namer settings; or the usage
/// error's exit status, after it is reported, when a value is wrong.
base::Result<ColourNamer::Settings, int> readNamingOptions(const Command& command, const ParsedArguments& arguments);

/// The searches a namer uses for a table: the RGB search, and the
/// perceptual one when the metric is not RGB.
class NamingSearches {
public:
    NamingSearches(const naming::ColourTable& table, naming::ColourMetric metric);

    const naming::RgbSearch& rgb() const { return rgb_; }
    /// Null for the RGB metric.
    const naming::PerceptualSearch* perceptual() const { return perceptual_ ? &*perceptual_ : nullptr; }

private:
    std::optional<naming::PerceptualSearch> perceptual_;
    naming::RgbSearch rgb_;
};

} // namespace tintaro::cli
