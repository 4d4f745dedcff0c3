#include "apps/cli/TableProblems.h"

#include "apps/cli/Diagnostics.h"
#include "picker/ColourTableFile.h"

namespace tintaro::cli {

namespace {

std::string_view whatIsWrong(ColourTableProblem::Kind kind)
{
    using Kind = ColourTableProblem::Kind;
    switch (kind) {
    case Kind::Unreadable: return "cannot be read";
    case Kind::NotAPropertyList: return "is not a property list";
    case Kind::NotADictionary: return "is not a dictionary at its root";
    case Kind::ValueNotText: return "has a value that is not a text";
    case Kind::MalformedColourText: return "has a malformed colour text";
    case Kind::TooManyEntries: return "has too many entries for a closeness measure";
    case Kind::SharedColourText: return "shares its colour text with another entry";
    }
    return "has a problem";
}

} // namespace

std::string describeProblem(const ColourTableProblem& problem)
{
    std::string line = problem.name.empty() ? std::string("the table") : "entry " + quotedText(problem.name);
    line += ' ';
    line += whatIsWrong(problem.kind);
    if (!problem.detail.empty()) {
        line += ": ";
        line += problem.detail;
    }
    return line;
}

} // namespace tintaro::cli
