#pragma once

// The problems of one loading as they are found: the first few hundred in
// the order of the file kept in full, every other one only counted, so that
// a file of a million wrong entries costs no more than one of a few.

#include "picker/ColourTableFile.h"

#include <cstddef>
#include <cstdint>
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

    explicit ProblemList(std::size_t most) : most_(most) {}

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

    std::size_t most_;
    uint64_t found_ = 0;
    // A heap with the last in order on top: the one to give up for an earlier one.
    std::vector<Kept> kept_;
    UnlistedProblems unlisted_;
};

} // namespace tintaro
