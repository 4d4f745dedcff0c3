// Loads arbitrary bytes as a colour table file and checks what the loader
// promises: a file that is no colour table gives one problem and no
// entries; every entry loaded has a well-formed colour text and is found by
// its name; too many entries is reported exactly when there are; the notes
// of shared colours are the ones findSharedColourTexts gives, the first few
// listed and the rest counted; and loading in one pass holds no more memory
// than its input allows (fuzz/HeapBudget.h).

#include "fuzz/FuzzCheck.h"
#include "fuzz/HeapBudget.h"
#include "naming/text/ColourText.h"
#include "tables/ColourTableFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

using namespace tintaro;

namespace {

using tintaro::fuzzing::require;

bool spoilsWholeFile(ColourTableProblem::Kind kind)
{
    using Kind = ColourTableProblem::Kind;
    return kind == Kind::Unreadable || kind == Kind::NotAPropertyList || kind == Kind::NotADictionary;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    using Kind = ColourTableProblem::Kind;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    ColourTableLimits limits;
    limits.maxBytes = 1 << 20;
    limits.maxEntries = 8;
    limits.maxListedProblems = 8;
    const bool readAsTree = !fuzzing::readInOnePass(bytes);
    fuzzing::HeapPeak::start();
    const LoadedColourTable loaded = loadColourTableData(bytes, limits);
    fuzzing::requireWithinBudget(bytes.size(), fuzzing::ownTableBytes(bytes.size(), loaded), "the loader", readAsTree);
    require(loaded.problems.size() <= limits.maxListedProblems, "more problems listed than the limit");

    for (const ColourTableProblem& problem : loaded.problems) {
        if (spoilsWholeFile(problem.kind)) {
            require(loaded.problems.size() == 1, "a spoilt file has more than one problem");
            require(loaded.table.count() == 0, "a spoilt file gave entries");
        }
        require(problem.isError() == (problem.kind != Kind::SharedColourText && problem.kind != Kind::DuplicateName),
            "isError disagrees with the kind");
        require(problem.detail.find('\n') == std::string::npos, "a detail spans lines");
    }

    for (const naming::ColourTable::Entry& entry : loaded.table.entries()) {
        require(naming::isWellFormedColourText(entry.colourText()), "an entry's colour text is malformed");
        require(loaded.table.find(entry.name()) == &entry, "an entry is not found by its name");
    }

    std::size_t tooMany = 0;
    std::size_t notes = 0;
    for (const ColourTableProblem& problem : loaded.problems) {
        tooMany += problem.kind == Kind::TooManyEntries ? 1 : 0;
        notes += problem.kind == Kind::SharedColourText ? 1 : 0;
    }
    tooMany += loaded.unlisted.of(Kind::TooManyEntries);
    require(tooMany == (loaded.table.count() > limits.maxEntries ? 1u : 0u), "too many entries misreported");

    const std::vector<ColourTableProblem> shared = findSharedColourTexts(loaded.table);
    require(shared.size() == notes + loaded.unlisted.of(Kind::SharedColourText),
        "shared-colour notes differ from findSharedColourTexts");
    for (std::size_t i = 0, k = 0; i < loaded.problems.size(); ++i) {
        if (loaded.problems[i].kind == Kind::SharedColourText) {
            require(loaded.problems[i].name == shared[k].name, "shared-colour notes in another order");
            ++k;
        }
    }
    return 0;
}
