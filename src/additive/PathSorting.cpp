/*
 * Turns groups of closed polylines into one travel order and rotates each so that it starts where
 * the walk reaches it. PathSorting::Sort runs a PathTraversal, which returns two parallel lists,
 * the order and the entry point of each pick, and then copies and restarts the polylines from
 * them. Inside the traversal, Traverse must fill the shared tables before Visit repeatedly picks
 * the nearest candidate, while NextList chooses which island, group and kind follow. currentPoint
 * ties the picks together, as each search starts where the last polyline was entered.
 */
#include "additive/PathSorting.h"

#include "additive/Nesting.h"
#include "additiveutils/ClipperHelper.h"

#include <cmath>
#include <limits>
#include <stdexcept>

namespace additive {

namespace {

// A lower bound of the distance from the point to anything in the box.
double BoxDistance(const cadcam::G2dBoundingBox<double>& box, const cadcam::TPoint2d<double>& p)
{
    // Per axis this is 0 between the box's sides, else the gap to the nearer side. A box from (0,
    // 0) to (10, 10) and the point (13, 14) give dx = 3, dy = 4 and a distance of 5.
    const double dx = std::max({box.GetMin().GetX() - p.GetX(), 0.0, p.GetX() - box.GetMax().GetX()});
    const double dy = std::max({box.GetMin().GetY() - p.GetY(), 0.0, p.GetY() - box.GetMax().GetY()});
    return std::sqrt(dx * dx + dy * dy);
}

} // namespace

PathTraversal::PathTraversal(const PolylineGroups& groups_, bool ascending_, std::int32_t sortDepthLevel_)
    : groups(groups_)
    , ascending(ascending_)
    , sortDepthLevel(sortDepthLevel_)
{
}

// Needs groupCount set by Traverse and above 0, since groupCount - 1 is unsigned.
std::uint64_t PathTraversal::StartLevel() const
{
    return ascending ? 0 : groupCount - 1;
}

// Steps cyclically: with three groups, ascending goes 0, 1, 2, 0 and descending 2, 1, 0, 2. Level
// 0, which must not wrap, tests for its last group in NextList.
std::uint64_t PathTraversal::NextLevel(std::uint64_t group) const
{
    if (ascending)
        return group + 1 == groupCount ? 0 : group + 1;
    return group == 0 ? groupCount - 1 : group - 1;
}

void PathTraversal::Traverse(cadcam::TPoint2d<double>& startPoint, PolylineOrder& order,
                             std::vector<PathEntry>& entriesOut)
{
    // Without groups the outputs keep what the caller passed in, so Sort clears order beforehand.
    if (groups.empty())
        return;
    Clear();
    groupCount = groups.size();
    currentPoint = startPoint;
    visited.resize(groupCount);
    islandOf.resize(groupCount);
    boxes.resize(groupCount);
    for (std::uint64_t g = 0; g < groupCount; ++g) {
        visited[g].assign(groups[g].size(), false);
        islandOf[g].assign(groups[g].size(), 0);
        boxes[g].resize(groups[g].size());
        for (std::size_t i = 0; i < groups[g].size(); ++i)
            boxes[g][i] = groups[g][i].GetBoundingBox();
    }
    nesting.Compute(groups);
    if (sortDepthLevel != 0) {
        AssignIslands();
        OrderIslands();
    } else {
        // Every islandOf entry stays 0 here, so one island holds all polylines.
        islandCount = 1;
    }
    // islandCount must be final here, as it sizes the inner lists. The test against it below drops
    // holes left unassigned, whose island number is the largest 64-bit value.
    members.assign(groupCount, std::vector<std::vector<std::uint64_t>>(islandCount));
    for (std::uint64_t g = 0; g < groupCount; ++g)
        for (std::uint64_t i = 0; i < groups[g].size(); ++i)
            if (islandOf[g][i] < islandCount)
                members[g][islandOf[g][i]].push_back(i);
    VisitAll();
    order = std::move(m_permutation);
    entriesOut = std::move(entries);
    startPoint = currentPoint;
    Clear();
}

void PathTraversal::Clear()
{
    islandCount = groupCount = 0;
    visited.clear();
    islandOf.clear();
    islandOrder.clear();
    m_permutation.clear();
    entries.clear();
    members.clear();
    boxes.clear();
}

void PathTraversal::AssignIslands()
{
    const auto& first = groups[0];
    Nesting firstNesting;
    firstNesting.Compute(first);
    std::vector<std::uint64_t> outers;
    constexpr std::uint64_t unassigned = std::numeric_limits<std::uint64_t>::max();
    std::vector<std::uint64_t> islandOfFirst(first.size(), unassigned);
    for (std::uint64_t i = 0; i < first.size(); ++i) {
        if (firstNesting.IsClockwise(i))
            continue;
        // Only clockwise children join the island, so an outer inside a hole starts its own. With
        // polyline 0 an outer, 1 a hole in it and 2 an outer inside that hole, the islands are 0,
        // 0 and 1.
        islandOfFirst[i] = outers.size();
        for (Nesting::Index child : firstNesting.GetChildren(i))
            if (firstNesting.IsClockwise(child))
                islandOfFirst[child] = outers.size();
        outers.push_back(i);
    }
    islandCount = outers.size();
    // A hole outside every outer stays unassigned and is never visited:
    // Sort reports it as not ordered.
    islandOf[0] = islandOfFirst;
    std::size_t total = 0;
    for (const auto& group : groups)
        total += group.size();
    for (std::uint64_t g = 1; g < groupCount; ++g) {
        for (std::uint64_t i = 0; i < groups[g].size(); ++i) {
            // The climb passes over a hole of group 0 and goes on to the outer around it, since
            // only a counterclockwise polyline of group 0 ends it.
            OffsetNesting::PolylineId at{g, i};
            // Parents form a tree, so the walk ends; the bound guards it.
            for (std::size_t steps = 0; !(at.first == 0 && nesting.IsCounterClockwise(0, at.second)); ++steps) {
                at = nesting.GetParent(at.first, at.second);
                if (at == OffsetNesting::none || steps > total)
                    throw std::logic_error("Could not find outer polyline belonging to first offset");
            }
            if (islandOfFirst[at.second] == unassigned)
                throw std::logic_error("Could not find island");
            islandOf[g][i] = islandOfFirst[at.second];
        }
    }
}

// Fixes the island order greedily before any polyline is visited: the island whose group 0 outer
// is nearest comes next, and the search continues from the closest point on that outer. The order
// is an estimate, because the walk may leave an island from another polyline.
void PathTraversal::OrderIslands()
{
    // The outer polyline of group 0 of every island.
    std::vector<std::uint64_t> outerOf(islandCount);
    for (std::uint64_t i = 0; i < groups[0].size(); ++i)
        if (islandOf[0][i] < islandCount && nesting.IsCounterClockwise(0, i))
            outerOf[islandOf[0][i]] = i;
    std::vector<bool> ordered(islandCount, false);
    cadcam::TPoint2d<double> reference = currentPoint;
    for (std::uint64_t round = 0; round < islandCount; ++round) {
        double best = std::numeric_limits<double>::max();
        std::uint64_t bestIsland = islandCount;
        cadcam::TPoint2d<double> bestPoint;
        for (std::uint64_t island = 0; island < islandCount; ++island) {
            if (ordered[island])
                continue;
            cadcam::TPoint2d<double> closest;
            const double d = additiveutils::DistanceToPolyline(groups[0][outerOf[island]], reference, closest);
            if (d < best) {
                best = d;
                bestIsland = island;
                bestPoint = closest;
            }
        }
        ordered[bestIsland] = true;
        islandOrder.push_back(bestIsland);
        reference = bestPoint;
    }
}

void PathTraversal::VisitAll()
{
    if (sortDepthLevel != 0) {
        // Each island is entered through an outer, from the start group if it has one there, else
        // from the next group that does. currentPoint carries over to the next island.
        for (std::uint64_t island : islandOrder)
            Visit(Candidates(Kind::Outer, island, StartLevel()));
        return;
    }
    Visit(CandidateList{Kind::Any, 0, StartLevel()});
}

bool PathTraversal::Matches(Kind kind, std::uint64_t group, std::uint64_t index) const
{
    if (visited[group][index])
        return false;
    switch (kind) {
    case Kind::Outer: return nesting.IsCounterClockwise(group, index);
    case Kind::Hole: return nesting.IsClockwise(group, index);
    case Kind::Any: break;
    }
    return true;
}

bool PathTraversal::HasUnvisited(Kind kind, std::uint64_t island, std::uint64_t group) const
{
    for (std::uint64_t i : members[group][island])
        if (Matches(kind, group, i))
            return true;
    return false;
}

PathTraversal::CandidateList PathTraversal::Candidates(Kind kind, std::uint64_t island, std::uint64_t group) const
{
    // The search goes on level by level, and stops empty once every level
    // was tried.
    for (std::uint64_t tried = 0; tried < groupCount; ++tried, group = NextLevel(group))
        if (HasUnvisited(kind, island, group))
            return CandidateList{kind, island, group};
    return CandidateList{kind, island, noGroup};
}

// Serves level 1: whatever is left in the given group goes first, both kinds together; if nothing
// is, the search moves on for holes alone.
PathTraversal::CandidateList PathTraversal::IslandCandidates(std::uint64_t island, std::uint64_t group) const
{
    if (HasUnvisited(Kind::Any, island, group))
        return CandidateList{Kind::Any, island, group};
    return Candidates(Kind::Hole, island, NextLevel(group));
}

// Derives the next list from the last pick, so one must exist. Take an island with an outer O and
// a hole H in each of groups 0 to 2, ascending: level 1 gives O0, then O1 and H1 by distance, O2
// and H2 by distance, then H0, while levels 2 and 3 give O0, O1, O2, H0, H1, H2. A default list
// has no group, so Visit just drops it.
PathTraversal::CandidateList PathTraversal::NextList() const
{
    if (m_permutation.empty())
        throw std::logic_error("!m_permutation.empty()");
    const auto [g, index] = m_permutation.back();
    const std::uint64_t next = NextLevel(g);
    const std::uint64_t island = islandOf[g][index];
    auto islandDone = [&](Kind kind) {
        for (std::uint64_t group = 0; group < groupCount; ++group)
            if (HasUnvisited(kind, island, group))
                return false;
        return true;
    };
    switch (sortDepthLevel) {
    case 0:
        // The groups are taken in turn without wrapping around, so the next
        // group was never visited before.
        if (g == (ascending ? groupCount - 1 : 0))
            return {};
        return CandidateList{Kind::Any, 0, next};
    case 1:
        if (islandDone(Kind::Any))
            return {};
        return IslandCandidates(island, next);
    case 2:
    case 3:
        if (nesting.IsCounterClockwise(g, index) && !islandDone(Kind::Outer))
            return Candidates(Kind::Outer, island, next);
        if (islandDone(Kind::Hole))
            return {};
        return Candidates(Kind::Hole, island, next);
    }
    throw std::logic_error("Invalid sort depth level");
}

void PathTraversal::Visit(CandidateList first)
{
    // Visiting the next list is the last thing a visit does, except at
    // level 3, where it comes after every pick and the visit goes on with
    // its own list afterwards: a stack of lists instead of recursion.
    std::vector<CandidateList> lists{first};
    while (!lists.empty()) {
        // Copied, because a push_back below can reallocate the stack and would leave a reference
        // dangling.
        const CandidateList list = lists.back();
        // Nothing is done for an empty list: a group without polylines ends
        // the walk there.
        if (list.group == noGroup || members[list.group][list.island].empty()) {
            lists.pop_back();
            continue;
        }
        double best = std::numeric_limits<double>::max();
        std::uint64_t bestIndex = 0;
        bool found = false;
        PathEntry entry;
        // A list names a kind, island and group, not fixed polylines, so the scan is repeated for
        // each pick from the new currentPoint and leaves out what other lists have visited
        // meanwhile.
        for (std::uint64_t i : members[list.group][list.island]) {
            if (!Matches(list.kind, list.group, i))
                continue;
            // The box is nearer than anything in it; the margin keeps a
            // rounding of the bound from passing over an exact tie.
            const double bound = BoxDistance(boxes[list.group][i], currentPoint);
            // With a bound of 10 the margin is 1.1e-8. Skipping here saves the exact distance to
            // the polyline.
            if (found && bound - 1e-9 * (1 + bound) >= best)
                continue;
            cadcam::TPoint2d<double> closest;
            std::uint64_t segment = 0;
            double parameter = 0;
            const double d = additiveutils::DistanceToPolyline(groups[list.group][i], currentPoint, closest, segment,
                                                               parameter);
            // The strict comparison lets the lower index win when two polylines are equally near.
            if (d < best) {
                best = d;
                bestIndex = i;
                found = true;
                entry = PathEntry{list.group, i, segment, parameter, closest};
            }
        }
        if (!found) {
            lists.pop_back();
            // Outside level 3 an exhausted list is replaced by its successor, so the stack holds
            // one list at most; at level 3 the list beneath resumes.
            if (sortDepthLevel != 3)
                lists.push_back(NextList());
            continue;
        }
        currentPoint = entry.nearestPoint;
        m_permutation.emplace_back(list.group, bestIndex);
        entries.push_back(entry);
        visited[list.group][bestIndex] = true;
        // The pushed list is worked through before the current one resumes, so the walk continues
        // from this pick before taking its neighbours in the same list.
        if (sortDepthLevel == 3)
            lists.push_back(NextList());
    }
}

PathSorting::PathSorting(std::int32_t sortDepthLevel_, bool ascending_, bool separateOuterAndHoles_)
    : sortDepthLevel(sortDepthLevel_)
    , ascending(ascending_)
    , separateOuterAndHoles(separateOuterAndHoles_)
{
    if (!separateOuterAndHoles)
        throw std::logic_error("separateOuterAndHoles = false not implemented yet.");
}

PathSorting::PathSorting(std::int32_t sortDepthLevel_, bool ascending_)
    : PathSorting(sortDepthLevel_, ascending_, true)
{
}

// When a polyline was left out, order is already filled at the throw, but polylines still has its
// old content.
void PathSorting::Sort(const PolylineGroups& groups, bool closed, cadcam::TPoint2d<double> startPoint,
                       PolylineOrder& order, std::vector<cadcam::G2dPolyLine<double>>& polylines) const
{
    if (!closed)
        throw std::logic_error("todo");
    PathTraversal traversal(groups, ascending, sortDepthLevel);
    std::vector<PathEntry> entries;
    order.clear();
    traversal.Traverse(startPoint, order, entries);
    std::size_t count = 0;
    for (const auto& group : groups)
        count += group.size();
    if (order.size() != count)
        throw std::logic_error("PathSorting could not successfully order all paths.");
    polylines.clear();
    polylines.reserve(count);
    for (const auto& [group, index] : order)
        polylines.push_back(groups[group][index]);
    for (std::size_t k = 0; k < polylines.size(); ++k) {
        auto& polyline = polylines[k];
        const PathEntry& entry = entries[k];
        const std::size_t s = entry.segmentIndex;
        const double t = entry.parameter;
        // The entry point becomes a vertex, reusing an existing one where possible to avoid a
        // duplicate. For s = 2, t = 0 begins at vertex 2, t = 1 at vertex 3, and t = 0.5 inserts a
        // new vertex 3 between them.
        std::size_t begin = s;
        if (std::fabs(t - 1) <= 1e-12)
            begin = s + 1;
        else if (std::fabs(t) > 1e-16)
            begin = InsertPoint(polyline, entry.nearestPoint, s + 1);
        // begin can be the last point, when the entry is the end of the closing segment; the
        // polyline then stays as it is, since that point is also its first.
        CycleBeginPoint(polyline, polyline.GetPoints().begin() + std::ptrdiff_t(begin));
    }
}

std::size_t InsertPoint(cadcam::G2dPolyLine<double>& polyline, const cadcam::TPoint2d<double>& point,
                        std::size_t index)
{
    if (index >= polyline.GetPointCount())
        throw std::logic_error("Index of point to insert is out of range");
    // Copied out first, because Clear empties the polyline before it is rebuilt. Sort passes s +
    // 1, so the first and last points stay in place and a closed polyline remains closed.
    std::vector<cadcam::TPoint2d<double>> points = polyline.GetPoints();
    points.insert(points.begin() + std::ptrdiff_t(index), point);
    polyline.Clear();
    for (const auto& p : points)
        polyline.AppendPoint(p);
    return index;
}

void CycleBeginPoint(cadcam::G2dPolyLine<double>& polyline, cadcam::G2dPolyLine<double>::const_iterator position)
{
    if (polyline.IsEmpty() || !polyline.IsClosed())
        throw std::logic_error("Can't cycle begin point on open polyline.");
    const auto& points = polyline.GetPoints();
    if (position == points.end())
        throw std::logic_error("Invalid input iterator");
    // Turned into an index before Clear, which invalidates position.
    const std::size_t begin = std::size_t(position - points.begin());
    const std::size_t n = points.size();
    if (begin == 0 || begin + 1 == n)
        return;
    // The first loop drops the closing duplicate and the second repeats the new begin point at the
    // end, so the count stays n. A B C D A with begin 2 becomes C D, then A B C.
    std::vector<cadcam::TPoint2d<double>> rotated;
    rotated.reserve(n);
    for (std::size_t i = begin; i + 1 < n; ++i)
        rotated.push_back(points[i]);
    for (std::size_t i = 0; i <= begin; ++i)
        rotated.push_back(points[i]);
    polyline.Clear();
    for (const auto& p : rotated)
        polyline.AppendPoint(p);
}

} // namespace additive
