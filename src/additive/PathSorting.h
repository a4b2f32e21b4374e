#pragma once

#include "additive/OffsetNesting.h"
#include "cadcam/G2dBoundingBox.h"
#include "cadcam/G2dPolyLine.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace additive {

using PolylineGroups = std::vector<std::vector<cadcam::G2dPolyLine<double>>>;
using PolylineOrder = std::vector<OffsetNesting::PolylineId>;

// Where a polyline is entered: the nearest point lies on segment
// segmentIndex (vertex s to s + 1) at parameter 0 (vertex s) to 1 (s + 1).
struct PathEntry
{
    std::uint64_t group = 0;
    std::uint64_t index = 0;
    std::uint64_t segmentIndex = 0;
    double parameter = 0;
    cadcam::TPoint2d<double> nearestPoint;
};

// A nearest-first walk over groups of closed polylines (group 0 the
// outermost wall of every island, group 1 the next, ...). The sort depth
// level sets its scope: 0 group by group over everything; 1 island by
// island, group by group; 2 and 3 also keep outers before holes, 3 stepping
// inward after every pick.
class PathTraversal
{
public:
    PathTraversal(const PolylineGroups& groups, bool ascending, std::int32_t sortDepthLevel);

    // Throws std::logic_error "Invalid sort depth level" for a level other
    // than 0 to 3 once it is needed, and for polylines of later groups that
    // lie in no island of group 0.
    void Traverse(cadcam::TPoint2d<double>& startPoint, PolylineOrder& order, std::vector<PathEntry>& entries);

private:
    static constexpr std::uint64_t noGroup = std::numeric_limits<std::uint64_t>::max();
    enum class Kind { Any, Outer, Hole };
    // The unvisited polylines of one kind of one island in one group; a
    // list whose group is none is empty.
    struct CandidateList
    {
        Kind kind = Kind::Any;
        std::uint64_t island = 0;
        std::uint64_t group = noGroup;
    };

    void AssignIslands();
    void OrderIslands();
    void VisitAll();
    void Visit(CandidateList list);
    CandidateList NextList() const;
    CandidateList Candidates(Kind kind, std::uint64_t island, std::uint64_t group) const;
    CandidateList IslandCandidates(std::uint64_t island, std::uint64_t group) const;
    bool HasUnvisited(Kind kind, std::uint64_t island, std::uint64_t group) const;
    bool Matches(Kind kind, std::uint64_t group, std::uint64_t index) const;
    std::uint64_t StartLevel() const;
    std::uint64_t NextLevel(std::uint64_t group) const;
    void Clear();

    const PolylineGroups& groups;
    bool ascending;
    std::int32_t sortDepthLevel;
    std::uint64_t islandCount = 0;
    std::uint64_t groupCount = 0;
    OffsetNesting nesting;
    std::vector<std::vector<bool>> visited;
    std::vector<std::vector<std::uint64_t>> islandOf;
    std::vector<std::uint64_t> islandOrder;
    PolylineOrder m_permutation;
    cadcam::TPoint2d<double> currentPoint;
    std::vector<PathEntry> entries;
    // Per group and island, the polyline indexes in order; and every
    // polyline's box, a lower bound of its distance.
    std::vector<std::vector<std::vector<std::uint64_t>>> members;
    std::vector<std::vector<cadcam::G2dBoundingBox<double>>> boxes;
};

// Puts groups of closed polylines into one print order that keeps travel
// short and each island together, restarting every polyline at the point
// nearest to where the nozzle arrives.
class PathSorting
{
public:
    // Throws std::logic_error for separateOuterAndHoles false, which is not
    // implemented.
    PathSorting(std::int32_t sortDepthLevel, bool ascending, bool separateOuterAndHoles);
    PathSorting(std::int32_t sortDepthLevel, bool ascending);

    // order: one (group, index) per polyline; polylines: copies in that
    // order, each beginning at its entry point. Throws std::logic_error
    // "todo" for open polylines (closed false) and "PathSorting could not
    // successfully order all paths." when some polyline was left out.
    void Sort(const PolylineGroups& groups, bool closed, cadcam::TPoint2d<double> startPoint, PolylineOrder& order,
              std::vector<cadcam::G2dPolyLine<double>>& polylines) const;

private:
    std::int32_t sortDepthLevel;
    bool ascending;
    bool separateOuterAndHoles;
};

// Inserts the point before the vertex with that index and returns the
// index of the new point. Throws std::logic_error "Index of point to insert
// is out of range" unless index < point count.
std::size_t InsertPoint(cadcam::G2dPolyLine<double>& polyline, const cadcam::TPoint2d<double>& point,
                        std::size_t index);

// Makes the vertex at position the begin (and end) point of a closed
// polyline. Throws std::logic_error for an open polyline and for the end.
void CycleBeginPoint(cadcam::G2dPolyLine<double>& polyline, cadcam::G2dPolyLine<double>::const_iterator position);

} // namespace additive
