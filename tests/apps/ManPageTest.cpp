// The manual page is made from the help texts, escaped for roff.

#include "apps/cli/Commands.h"
#include "apps/cli/HelpTopics.h"
#include "apps/cli/ManPage.h"
#include "base/RoffText.h"

#include <gtest/gtest.h>

namespace tintaro::cli {
namespace {

using base::roffEscaped;

// Checks the escaping of roff text on fixed cases, then looks in the finished manual page for
// every help text in its escaped form. The page and the expected text come from the same help
// functions, so rewording a help text needs no change here. The last test holds the help itself to
// the options that each command declares.
TEST(ManPage, EscapesWhatRoffWouldTakeAsRequestsOrEscapes)
{
    const std::pair<std::string, std::string> cases[] = {
        {"plain", "plain"},
        {"a\\tb", "a\\etb"},
        {".TH at a line start\n'quote\nmid . dot", "\\&.TH at a line start\n\\&'quote\nmid . dot"},
        {"--json", "\\-\\-json"},
    };
    // A dot or quote begins a request only at a line's start, so the dot in "mid . dot" stays
    // bare.
    for (const auto& [text, escaped] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(base::roffEscaped(text), escaped);
    }
}

TEST(ManPage, HoldsTheOverviewAndEverySubcommandsHelp)
{
    const std::string page = manPage("9.9");
    // Searching backwards from position 0 can match only there, so this means "starts with".
    EXPECT_EQ(page.rfind(".TH TINTARO 1 \"\" \"tintaro 9.9\"", 0), 0u);
    EXPECT_NE(page.find(base::roffEscaped(overviewHelp())), std::string::npos);
    for (const Command* command : allSubcommands()) {
        SCOPED_TRACE(command->name);
        // .nf turns off filling, which keeps the help's own line breaks.
        EXPECT_NE(page.find(".SS " + base::roffEscaped(std::string(command->name)) + "\n.nf\n" + base::roffEscaped(subcommandHelp(*command))),
            std::string::npos);
    }
    for (const HelpTopic& topic : helpTopics()) {
        SCOPED_TRACE(topic.name);
        EXPECT_NE(page.find(".SS " + roffEscaped(std::string(topic.name)) + "\n.nf\n" + roffEscaped(topic.text)),
            std::string::npos);
    }
}

// What a subcommand takes is what its help lists: each option under its
// long and short names, and the exit status.
TEST(ManPage, EverySubcommandsHelpListsAllItsOptionsAndItsExitStatus)
{
    for (const Command* command : allSubcommands()) {
        SCOPED_TRACE(command->name);
        const std::string help = subcommandHelp(*command);
        EXPECT_NE(help.find("Exit status"), std::string::npos);
        for (const OptionSpec& option : command->options) {
            SCOPED_TRACE(option.name);
            const std::string listed = option.name == "help" ? "-h, --help"
                : option.shortName != '\0' ? std::string{'-', option.shortName, ',', ' ', '-', '-'} + std::string(option.name)
                                           : "--" + std::string(option.name);
            // The space after the name keeps an option from being found as the start of a longer
            // one.
            EXPECT_NE(help.find("\n  " + listed + " "), std::string::npos) << help;
        }
    }
}

} // namespace
} // namespace tintaro::cli
