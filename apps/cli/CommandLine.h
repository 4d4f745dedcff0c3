#pragma once

#include "base/Result.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tintaro::cli {

/// An option a subcommand accepts: "--name" alone, or "--name VALUE" /
/// "--name=VALUE" when it takes a value; with a short name also "-x" or
/// "-x VALUE" / "-xVALUE".
struct OptionSpec {
    std::string_view name;  // without the dashes
    bool takesValue = false;
    char shortName = '\0';  // '\0': none
};

/// A subcommand's arguments after parsing.
class ParsedArguments {
public:
    /// Whether the option was given (at least once).
    bool has(std::string_view name) const;
    /// The value of the option's last occurrence.
    std::optional<std::string_view> value(std::string_view name) const;
    const std::vector<std::string_view>& positionals() const { return positionals_; }

private:
    friend base::Result<ParsedArguments, std::string> parseArguments(
        std::span<const std::string_view>, std::span<const OptionSpec>);

    std::vector<std::pair<std::string_view, std::string_view>> options_;
    std::vector<std::string_view> positionals_;
};

/// Splits arguments into options and positionals. "--" ends the options;
/// "-" alone is a positional; "-h" means "--help". Short options bundle
/// ("-jn2" is "-j -n 2"). The error is a message for a usage error: an
/// unknown option (with the nearest known one, when there is one), a missing
/// or unexpected value.
base::Result<ParsedArguments, std::string> parseArguments(
    std::span<const std::string_view> arguments, std::span<const OptionSpec> options);

/// The largest count parseCount takes.
constexpr std::size_t maxCount = 1'000'000'000;

/// A positive count for --top: decimal digits only, 1 to maxCount.
std::optional<std::size_t> parseCount(std::string_view text);

} // namespace tintaro::cli
