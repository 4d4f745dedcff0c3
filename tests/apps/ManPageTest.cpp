// The manual page is made from the help texts, escaped for roff.

#include "apps/cli/Commands.h"
#include "apps/cli/ManPage.h"
#include "base/RoffText.h"

#include <gtest/gtest.h>

namespace tintaro::cli {
namespace {

using base::roffEscaped;

TEST(ManPage, EscapesWhatRoffWouldTakeAsRequestsOrEscapes)
{
    const std::pair<std::string, std::string> cases[] = {
        {"plain", "plain"},
        {"a\\tb", "a\\etb"},
        {".TH at a line start\n'quote\nmid . dot", "\\&.TH at a line start\n\\&'quote\nmid . dot"},
        {"--json", "\\-\\-json"},
    };
    for (const auto& [text, escaped] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(base::roffEscaped(text), escaped);
    }
}

TEST(ManPage, HoldsTheOverviewAndEverySubcommandsHelp)
{
    const std::string page = manPage("9.9");
    EXPECT_EQ(page.rfind(".TH TINTARO 1 \"\" \"tintaro 9.9\"", 0), 0u);
    EXPECT_NE(page.find(base::roffEscaped(overviewHelp())), std::string::npos);
    for (const Command* command : allSubcommands()) {
        SCOPED_TRACE(command->name);
        EXPECT_NE(page.find(".SS " + base::roffEscaped(std::string(command->name)) + "\n.nf\n" + base::roffEscaped(subcommandHelp(*command))),
            std::string::npos);
    }
}

} // namespace
} // namespace tintaro::cli
