/*
 * Keeps the earliest problems in a heap ordered by line, stage and order of finding, with the
 * latest at the front. Adding asks wouldList first, then evicts from the front while the number or
 * the bytes of texts are over their limit. What is refused or evicted remains only as a count by
 * kind, until moveInto sorts the rest and hands over both.
 */
#include "tables/ProblemList.h"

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
    // A problem found now comes after every one found before at the same place.
    const auto isBefore = [&place](const Place& other) {
        return std::tie(place.line, place.stage) < std::tie(other.line, other.stage);
    };
    if (cutAt_ && !isBefore(*cutAt_))
        return false;
    return kept_.size() < most_ || (!kept_.empty() && isBefore(kept_.front().place));
}

void ProblemList::dropLast()
{
    std::pop_heap(kept_.begin(), kept_.end(), before);
    const Kept& last = kept_.back();
    unlisted_.count(last.problem.kind);
    bytes_ -= bytesOf(last.problem);
    if (!cutAt_ || std::tie(last.place.line, last.place.stage) < std::tie(cutAt_->line, cutAt_->stage))
        cutAt_ = last.place;
    kept_.pop_back();
}

void ProblemList::add(ColourTableProblem problem, Place place)
{
    if (!wouldList(place)) {
        unlisted_.count(problem.kind);
        return;
    }
    // A full list that passed wouldList has a later problem in front, even when most_ is 0.
    if (kept_.size() >= most_)
        dropLast();
    bytes_ += bytesOf(problem);
    kept_.push_back({place, found_++, std::move(problem)});
    std::push_heap(kept_.begin(), kept_.end(), before);
    // The new problem may itself be dropped here; a sole one stays, even over mostBytes_.
    while (bytes_ > mostBytes_ && kept_.size() > 1) {
        unlisted_.textsFull = true;
        dropLast();
    }
}

void ProblemList::clear()
{
    kept_.clear();
    bytes_ = 0;
    cutAt_.reset();
    unlisted_ = {};
}

void ProblemList::moveInto(LoadedColourTable& loaded)
{
    // Sorting undoes the heap order, which clear() makes harmless by emptying the list.
    std::sort(kept_.begin(), kept_.end(), before);
    loaded.problems.reserve(loaded.problems.size() + kept_.size());
    for (Kept& kept : kept_)
        loaded.problems.push_back(std::move(kept.problem));
    for (std::size_t kind = 0; kind < ColourTableProblem::kKinds; ++kind)
        loaded.unlisted.byKind[kind] += unlisted_.byKind[kind];
    loaded.unlisted.textsFull = loaded.unlisted.textsFull || unlisted_.textsFull;
    clear();
}

} // namespace tintaro
