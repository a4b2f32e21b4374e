#pragma once

#include "cadcam/TPoint3d.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace OpenMeshUtils {

using BoundaryPolyLine = std::vector<cadcam::TPoint3d<double>>;

// The boundary of a mesh made of patches that touch only geometrically:
// each input polyline is read as a closed loop; every stretch that another
// segment covers within the tolerance is cut away (both copies of a doubly
// covered stretch, all but one of a threefold one) and the rest is chained
// into closed polylines, each ending with a copy of its first point.
void MergeBoundaryPolyLines(const std::vector<BoundaryPolyLine>& input, double tolerance,
                            std::vector<BoundaryPolyLine>& output);

// The depth of the octree over the end points of n segments.
std::uint64_t PointOctreeDepth(std::size_t pointCount);

// Sorted, pairwise disjoint closed intervals of one parameter, stored flat
// as lo0, hi0, lo1, hi1, ...
class IntervalSet
{
public:
    IntervalSet() = default;
    IntervalSet(double lo, double hi)
    {
        if (hi > lo)
            bounds = {lo, hi};
    }

    std::size_t GetCount() const { return bounds.size() / 2; }
    bool IsEmpty() const { return bounds.empty(); }
    double GetLo(std::size_t i) const { return bounds[2 * i]; }
    double GetHi(std::size_t i) const { return bounds[2 * i + 1]; }

    void Subtract(double lo, double hi, double eps);
    void Add(double lo, double hi, double eps);

private:
    std::vector<double> bounds;
};

// One segment of a boundary loop, with the parts of it not yet cut away.
class PatchSegment
{
public:
    using Point = cadcam::TPoint3d<double>;

    PatchSegment(const Point& start, const Point& end);

    const Point& GetStart() const { return start; }
    const Point& GetEnd() const { return end; }
    double GetLength() const { return length; }
    const Point& GetDirection() const { return direction; }
    // Made as [0, length] on first use.
    IntervalSet& GetFreeIntervals();
    bool HasMultipleOverlap() const { return multipleOverlap; }
    void SetMultipleOverlap(bool value) { multipleOverlap = value; }

    // One new segment per free interval.
    void AppendRemainingPieces(std::vector<PatchSegment>& out);

private:
    Point start;
    Point end;
    double length;
    Point direction;
    std::optional<IntervalSet> freeIntervals;
    bool multipleOverlap = false;
};

// True when o covers a stretch of s overlapping one recorded before;
// otherwise records o's stretch and returns false.
bool RecordOverlap(const PatchSegment& s, const PatchSegment& o, IntervalSet& recorded, double tol2);

// Cuts the stretch of s that o covers out of s; where either carries
// multiple overlap, the cut is exchanged so one copy survives.
void SubtractOverlap(PatchSegment& s, PatchSegment& o, double tol2);

// Splits the pieces, read as a cycle, where one does not end exactly on
// the start of the next.
std::vector<std::vector<PatchSegment>> SplitIntoChains(const std::vector<PatchSegment>& pieces);

} // namespace OpenMeshUtils
