#include "apps/cli/CommandLine.h"

#include "apps/cli/Diagnostics.h"

#include <algorithm>

namespace tintaro::cli {

bool ParsedArguments::has(std::string_view name) const
{
    return std::any_of(options_.begin(), options_.end(), [&](const auto& option) { return option.first == name; });
}

std::optional<std::string_view> ParsedArguments::value(std::string_view name) const
{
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
        if (optionsEnded || argument == "-" || !argument.starts_with('-')) {
            parsed.positionals_.push_back(argument);
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
            continue;
        }
        if (argument == "-h")
            argument = "--help";
        if (!argument.starts_with("--")) {
            const char letter = argument[1];
            const auto option = std::find_if(options.begin(), options.end(),
                [&](const OptionSpec& option) { return option.shortName != '\0' && option.shortName == letter; });
            const std::string_view rest = argument.substr(2);
            if (option == options.end() || (!option->takesValue && !rest.empty()))
                return "unknown option " + quotedText(argument) + " (put -- before an argument that begins with -)";
            if (!option->takesValue)
                parsed.options_.emplace_back(option->name, std::string_view());
            else if (!rest.empty())
                parsed.options_.emplace_back(option->name, rest);
            else if (i + 1 < arguments.size())
                parsed.options_.emplace_back(option->name, arguments[++i]);
            else
                return "option -" + std::string(1, letter) + " (--" + std::string(option->name) + ") needs a value";
            continue;
        }

        std::string_view name = argument.substr(2);
        std::optional<std::string_view> inlineValue;
        if (const auto equals = name.find('='); equals != std::string_view::npos) {
            inlineValue = name.substr(equals + 1);
            name = name.substr(0, equals);
        }
        const auto option = std::find_if(options.begin(), options.end(),
            [&](const OptionSpec& option) { return option.name == name; });
        if (option == options.end())
            return "unknown option " + quotedText("--" + std::string(name));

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
        value = value * 10 + static_cast<std::size_t>(c - '0');
        if (value > limit)
            return std::nullopt;
    }
    if (value == 0)
        return std::nullopt;
    return value;
}

} // namespace tintaro::cli
