#pragma once

#include <string>

namespace tintaro {

struct ColourTableProblem;

namespace cli {

/// One problem of a colour table file as a line of text, without the
/// "error: " or "note: " in front.
std::string describeProblem(const ColourTableProblem& problem);

} // namespace cli
} // namespace tintaro
