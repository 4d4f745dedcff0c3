#pragma once

// The problems of one loading as they are found: the first few hundred in
// the order of the file kept in full, every other one only counted, so that
// a file of a million wrong entries costs no more than one of a few.

#include "tables/LoadedColourTable.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace tintaro {

class ProblemList {
public:
    /// Where a problem comes in the file's order: by line, then by stage (a
    /// reader's own problems before the rules applied to what it read, at
    /// the same line), then as found.
    struct Place {
        uint32_t line = 0;
        uint32_t stage = 0;
    };

    /// At most `most` problems, and at most `mostBytes` of their texts: a
    /// file's entries may all share one long text (a binary list references
    /// one object from every entry), which each problem would copy. A file's
    /// size, or a little more, keeps what is listed within what was read.
    ProblemList(std::size_t most, std::size_t mostBytes) : most_(most), mostBytes_(mostBytes) {}

    /// The bytes of texts allowed for the problems of a file of `fileBytes`.
    static std::size_t bytesFor(std::size_t fileBytes) { return fileBytes + 16 * 1024; }

    /// Whether a problem at `place` would be kept, so that one that would
    /// not is only counted and never made.
    bool wouldList(Place place) const;

    /// Keeps `problem`, or counts it when as many earlier ones are kept;
    /// a later one kept in its stead is counted instead.
    void add(ColourTableProblem problem, Place place);
    void add(ColourTableProblem problem)
    {
        const Place place {problem.line, 0};
        add(std::move(problem), place);
    }
    /// Counts a problem that `wouldList` said would not be kept.
    void countUnlisted(ColourTableProblem::Kind kind) { unlisted_.count(kind); }

    /// Makes the problem only when it would be kept.
    template <typename Make>
    void add(ColourTableProblem::Kind kind, Place place, const Make& make)
    {
        if (wouldList(place))
            add(make(), place);
        else
            countUnlisted(kind);
    }

    /// Drops everything kept and counted.
    void clear();

    /// Hands the kept problems, in order, and the counts to `loaded`; leaves this empty.
    void moveInto(LoadedColourTable& loaded);

private:
    struct Kept {
        Place place;
        uint64_t order;
        ColourTableProblem problem;
    };
    static bool before(const Kept& x, const Kept& y);
    static std::size_t bytesOf(const ColourTableProblem& problem) { return problem.name.size() + problem.detail.size(); }
    // Gives up the last kept problem: it, and every later one, is counted.
    void dropLast();

    std::size_t most_;
    std::size_t mostBytes_;
    std::size_t bytes_ = 0;
    // Once a problem is given up, none from its place on is kept.
    std::optional<Place> cutAt_;
    uint64_t found_ = 0;
    // A heap with the last in order on top: the one to give up for an earlier one.
    std::vector<Kept> kept_;
    UnlistedProblems unlisted_;
};

} // namespace tintaro
