#pragma once

#include <string>
#include <string_view>

#include "tables/ColourTableFile.h"

namespace tintaro {

struct ColourTableProblem;

namespace cli {

/// One problem of a colour table file as a line of text, without the
/// "error: " or "note: " in front.
std::string describeProblem(const ColourTableProblem& problem);

/// A short stable name of the kind, for JSON: "duplicate-name", ...
std::string_view kindName(ColourTableProblem::Kind kind);

} // namespace cli
} // namespace tintaro
