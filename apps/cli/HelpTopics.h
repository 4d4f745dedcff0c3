#pragma once

#include <span>
#include <string_view>

namespace tintaro::cli {

/// A help text that belongs to no one subcommand: `tintaro help NAME`.
struct HelpTopic {
    std::string_view name;
    std::string_view summary;  // one line for the overview
    std::string_view text;     // the whole of the help
};

/// Every topic, in the order the overview lists them.
std::span<const HelpTopic> helpTopics();

/// The topic `name` (or its American spelling) names; nothing when none.
const HelpTopic* findHelpTopic(std::string_view name);

} // namespace tintaro::cli
