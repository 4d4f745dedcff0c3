/*
 * Puts a problem found in a colour table file into words: a fixed identifier for its kind, and one
 * line of text for people. The line is built from left to right as position, subject, predicate
 * and detail, with unknown parts left out. Both wordings come from switches over the same
 * enumeration, so a new kind needs a case in each. Nothing here keeps state or changes the
 * problem.
 */
#include "apps/cli/TableProblems.h"

#include "apps/cli/Diagnostics.h"
#include "base/TextEscape.h"
#include "tables/ColourTableFile.h"

namespace tintaro::cli {

namespace {

} // namespace

std::string_view kindName(ColourTableProblem::Kind kind)
{
    using Kind = ColourTableProblem::Kind;
    // There is no default case, so a compiler that checks switches over enumerations can point out
    // a kind without a name. A value outside the enumeration reaches the return at the end. The
    // views refer to string literals and so stay valid for the whole run.
    switch (kind) {
    case Kind::Unreadable: return "unreadable";
    case Kind::NotAPropertyList: return "not-a-property-list";
    case Kind::NotADictionary: return "not-a-dictionary";
    case Kind::NotAColourTable: return "not-a-colour-table";
    case Kind::MalformedDocument: return "malformed-document";
    case Kind::MalformedEntry: return "malformed-entry";
    case Kind::ValueNotText: return "value-not-text";
    case Kind::MalformedColourText: return "malformed-colour-text";
    case Kind::TooManyEntries: return "too-many-entries";
    case Kind::SharedColourText: return "shared-colour-text";
    case Kind::DuplicateName: return "duplicate-name";
    case Kind::UnnamedEntry: return "unnamed-entry";
    case Kind::NameWithControl: return "name-with-control-character";
    case Kind::UnusualColourText: return "unusual-colour-text";
    case Kind::NoColours: return "no-colours";
    }
    return "problem";
}

namespace {

// The phrases are predicates without a subject, because describeProblem puts the subject in front
// and may add a detail behind. Unreadable and MalformedEntry share one phrase; the subject tells
// them apart.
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
    case Kind::UnnamedEntry: return "has entries without a name, each named by its colour text";
    case Kind::ValueNotText: return "has a value that is not a colour";
    case Kind::MalformedColourText: return "has a malformed colour text";
    case Kind::TooManyEntries: return "has too many entries for a closeness measure";
    case Kind::SharedColourText: return "shares its colour text with another entry";
    case Kind::NameWithControl: return "has a name holding a tab, line break, control character, bidirectional control or zero-width character";
    case Kind::UnusualColourText: return "has a colour text read only in part";
    case Kind::NoColours: return "holds no colours: nothing can be named";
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
    // This decides the subject only when the problem has no name: a malformed entry is then "an
    // entry", and a problem of any other kind is put to "the table".
    const bool ofAnEntry = problem.kind == ColourTableProblem::Kind::MalformedEntry;
    if (!problem.name.empty()) {
        line += "entry " + quotedText(problem.name);
        // Where there is no line, the place in table order locates it.
        if (problem.index != 0 && problem.line == 0)
            line += " (#" + std::to_string(problem.index) + ")";
    } else
        line += ofAnEntry ? "an entry" : "the table";
    line += ' ';
    line += whatIsWrong(problem.kind);
    if (!problem.detail.empty()) {
        // Details quote what the file holds: kept on one line, harmless on a terminal.
        line += ": ";
        line += base::terminalSafeText(problem.detail);
    }
    return line;
}

} // namespace tintaro::cli
