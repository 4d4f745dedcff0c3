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
    case Kind::NotAColourTable: return "is not a colour table";
    case Kind::MalformedDocument: return "is malformed";
    case Kind::MalformedEntry: return "cannot be read";
    case Kind::DuplicateName: return "is given more than once";
    case Kind::UnnamedEntry: return "has no name and is left out";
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
    std::string line;
    if (problem.line != 0) {
        line = "line " + std::to_string(problem.line);
        if (problem.column != 0)
            line += ", column " + std::to_string(problem.column);
        line += ": ";
    }
    const bool ofAnEntry = problem.kind == ColourTableProblem::Kind::MalformedEntry
        || problem.kind == ColourTableProblem::Kind::UnnamedEntry;
    if (!problem.name.empty())
        line += "entry " + quotedText(problem.name);
    else
        line += ofAnEntry ? "an entry" : "the table";
    line += ' ';
    line += whatIsWrong(problem.kind);
    if (!problem.detail.empty()) {
        line += ": ";
        line += problem.detail;
    }
    return line;
}

} // namespace tintaro::cli
