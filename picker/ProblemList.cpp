/*
 * Keeps the problems that come first in the file's order, up to a fixed number, and counts the
 * others by kind. A new problem is weighed against the top of a heap, which is the last one kept,
 * and may push it out. At the end the heap is sorted and handed over with the counts.
 */
#include "picker/ProblemList.h"

#include <algorithm>
#include <tuple>
#include <utility>

namespace tintaro {

std::size_t UnlistedProblems::errors() const
{
    std::size_t sum = 0;
    for (std::size_t kind = 0; kind < byKind.size(); ++kind)
        sum += ColourTableProblem::isErrorKind(static_cast<ColourTableProblem::Kind>(kind)) ? byKind[kind] : 0;
    return sum;
}

std::size_t UnlistedProblems::notes() const
{
    std::size_t sum = 0;
    for (std::size_t kind = 0; kind < byKind.size(); ++kind)
        sum += ColourTableProblem::isErrorKind(static_cast<ColourTableProblem::Kind>(kind)) ? 0 : byKind[kind];
    return sum;
}

bool ProblemList::before(const Kept& x, const Kept& y)
{
    return std::tie(x.place.line, x.place.stage, x.order) < std::tie(y.place.line, y.place.stage, y.order);
}

bool ProblemList::wouldList(Place place) const
{
    if (kept_.size() < most_)
        return true;
    // Reached only with a limit of 0, where the heap has no top to compare with.
    if (kept_.empty())
        return false;
    // A problem found now comes after every kept one of the same place.
    const Place& last = kept_.front().place;
    return std::tie(place.line, place.stage) < std::tie(last.line, last.stage);
}

void ProblemList::add(ColourTableProblem problem, Place place)
{
    if (!wouldList(place)) {
        unlisted_.count(problem.kind);
        return;
    }
    if (kept_.size() >= most_) {
        std::pop_heap(kept_.begin(), kept_.end(), before);
        unlisted_.count(kept_.back().problem.kind);
        kept_.pop_back();
    }
    kept_.push_back({place, found_++, std::move(problem)});
    std::push_heap(kept_.begin(), kept_.end(), before);
}

void ProblemList::clear()
{
    kept_.clear();
    unlisted_ = {};
}

void ProblemList::moveInto(LoadedColourTable& loaded)
{
    // A heap only has its top in place, so the file's order needs a full sort.
    std::sort(kept_.begin(), kept_.end(), before);
    loaded.problems.reserve(loaded.problems.size() + kept_.size());
    for (Kept& kept : kept_)
        loaded.problems.push_back(std::move(kept.problem));
    for (std::size_t kind = 0; kind < ColourTableProblem::kKinds; ++kind)
        loaded.unlisted.byKind[kind] += unlisted_.byKind[kind];
    clear();
}

} // namespace tintaro
