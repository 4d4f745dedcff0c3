#pragma once

// Text for manual pages in roff, shared by the pages of both programs: their
// help texts go in as written, and nothing in them is taken as a request or
// an escape.

#include <span>
#include <string>
#include <string_view>

namespace tintaro::base {

/// `text` safe as roff input: backslashes written as \e, dashes as \-, a
/// line that would begin with '.' or '\'' (a request) guarded with \&.
std::string roffEscaped(std::string_view text);

/// `text` kept as it is laid out (its own line breaks and columns): escaped
/// and between .nf and .fi.
std::string roffPreformatted(std::string_view text);

/// A term and what it means, for a list such as FILES or ENVIRONMENT.
struct RoffDefinition {
    std::string term;
    std::string text;
};

/// Each definition as a tagged paragraph, the term in bold; both escaped.
std::string roffDefinitions(std::span<const RoffDefinition> definitions);

} // namespace tintaro::base
