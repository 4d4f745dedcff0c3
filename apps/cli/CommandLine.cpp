/*
 * Checks the arguments after a subcommand's name against that subcommand's option table and
 * answers lookups in the result. parseArguments walks them once from left to right and stops at
 * the first error, which it returns as a message and does not print. Names in the result are views
 * into the option table, while values and positionals are views into the caller's arguments, so
 * both must outlive the ParsedArguments. parseCount is a separate step that turns a value's text
 * into a number.
 */
#include "apps/cli/CommandLine.h"

#include "apps/cli/Diagnostics.h"
#include "apps/cli/Suggestion.h"

#include <algorithm>
#include <vector>

namespace tintaro::cli {

bool ParsedArguments::has(std::string_view name) const
{
    return std::any_of(options_.begin(), options_.end(), [&](const auto& option) { return option.first == name; });
}

std::optional<std::string_view> ParsedArguments::value(std::string_view name) const
{
    // Searches from the back, so a later occurrence overrides an earlier one: after "-n 2 -n 5"
    // the value is "5". An option that takes no value gives an empty view here, not nullopt.
    const auto last = std::find_if(options_.rbegin(), options_.rend(),
        [&](const auto& option) { return option.first == name; });
    if (last == options_.rend())
        return std::nullopt;
    return last->second;
}

base::Result<ParsedArguments, std::string> parseArguments(
    std::span<const std::string_view> arguments, std::span<const OptionSpec> options)
{
    ParsedArguments parsed;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::string_view argument = arguments[i];
        // An empty argument also lands here, since it does not start with '-'.
        if (optionsEnded || argument == "-" || !argument.starts_with('-')) {
            parsed.positionals_.push_back(argument);
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
            continue;
        }
        if (!argument.starts_with("--")) {
            // Short options bundle: "-jn2" is "-j -n 2", "-in 3" is "-i -n 3";
            // the first that takes a value takes the rest, or the next argument.
            for (std::size_t at = 1; at < argument.size(); ++at) {
                const char letter = argument[at];
                // The letter h is matched by the name "help", so a table needs no short name for
                // it; without a "help" entry, -h is unknown.
                const auto option = std::find_if(options.begin(), options.end(), [&](const OptionSpec& option) {
                    return letter == 'h' ? option.name == "help" : option.shortName != '\0' && option.shortName == letter;
                });
                if (option == options.end()) {
                    std::string message = "unknown option " + quotedText(std::string{'-', letter});
                    if (argument.size() > 2)
                        message += " in " + quotedText(argument);
                    return message + " (put -- before an argument that begins with -)";
                }
                if (!option->takesValue) {
                    parsed.options_.emplace_back(option->name, std::string_view());
                    continue;
                }
                // For "-jn2", j is stored without a value at 1, then n at 2 takes the rest, "2".
                // When nothing is left, the next argument is taken whatever it looks like, and ++i
                // keeps the outer loop from reading it again.
                if (at + 1 < argument.size())
                    parsed.options_.emplace_back(option->name, argument.substr(at + 1));
                else if (i + 1 < arguments.size())
                    parsed.options_.emplace_back(option->name, arguments[++i]);
                else
                    return "option -" + std::string(1, letter) + " (--" + std::string(option->name) + ") needs a value";
                // The rest of the bundle was the value, so its characters must not be read as
                // options.
                break;
            }
            continue;
        }

        std::string_view name = argument.substr(2);
        std::optional<std::string_view> inlineValue;
        // Only the first '=' splits: "--table=a=b" gives the value "a=b". "--table=" gives an
        // empty value, which still counts as given.
        if (const auto equals = name.find('='); equals != std::string_view::npos) {
            inlineValue = name.substr(equals + 1);
            name = name.substr(0, equals);
        }
        const auto option = std::find_if(options.begin(), options.end(),
            [&](const OptionSpec& option) { return option.name == name; });
        if (option == options.end()) {
            std::string message = "unknown option " + quotedText("--" + std::string(name));
            std::vector<std::string_view> names;
            for (const OptionSpec& known : options)
                names.push_back(known.name);
            if (const auto nearest = nearestWord(name, names))
                message += " (did you mean `--" + std::string(names[*nearest]) + "`?)";
            return message;
        }

        if (!option->takesValue) {
            if (inlineValue)
                return "option --" + std::string(name) + " takes no value";
            parsed.options_.emplace_back(option->name, std::string_view());
        } else if (inlineValue) {
            parsed.options_.emplace_back(option->name, *inlineValue);
        } else if (i + 1 < arguments.size()) {
            parsed.options_.emplace_back(option->name, arguments[++i]);
        } else {
            return "option --" + std::string(name) + " needs a value";
        }
    }
    return parsed;
}

std::optional<std::size_t> parseCount(std::string_view text)
{
    constexpr std::size_t limit = maxCount;
    if (text.empty())
        return std::nullopt;
    std::size_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        // Checking the limit after every digit keeps the value at or below maxCount before the
        // next multiplication, so a long run of digits is refused before it can wrap a 64-bit
        // size_t.
        value = value * 10 + static_cast<std::size_t>(c - '0');
        if (value > limit)
            return std::nullopt;
    }
    // Refuses "0" and "000"; leading zeros are otherwise accepted, so "007" is 7.
    if (value == 0)
        return std::nullopt;
    return value;
}

} // namespace tintaro::cli
