/*
 * Moves the points of one set of polylines onto another and inserts matching vertices there, so
 * that both sets end up sharing vertices. SnapPolylineSets runs SnapPolylinesOnto twice with the
 * roles swapped, filtering in the first pass only. A pass computes every projection first, then
 * moves source points while collecting insertions, and rebuilds the target last, because the
 * stored segment indices count the target's unchanged vertices. Calculators, length tables and
 * insertion lists are matched to target polylines by index, so their order must agree.
 */
#include "OpenMeshUtils/PolylineSetSnapping.h"

#include <algorithm>
#include <cmath>

namespace cadcam {


namespace {

using ProjectionList = std::vector<PointProjection>;

// The nearest point of the target set for every point of the polyline;
// the first calculator wins a tie. A calculator without segments answers
// nothing.
ProjectionList ProjectForSnapping(const G3dPolyLine<double>& polyline, const DistCalcSet& calculators)
{
    ProjectionList list;
    list.reserve(polyline.GetPointCount());
    for (const Point3d& p : polyline) {
        PointProjection best;
        for (std::size_t j = 0; j < calculators.size(); ++j) {
            DistCalcPolyLineOpt& calculator = *calculators[j];
            if (calculator.GetLineCount() == 0)
                continue;
            Point3d foot;
            double parameter = 0;
            std::uint64_t segment = 0;
            const double distance = calculator.CalcMinDistance(p, foot, parameter, segment);
            // best starts at distance 1e308, so a point that no calculator answers keeps that
            // value and counts as far away for any ordinary x.
            if (distance < best.distance)
                best = PointProjection{foot, parameter, segment, distance, j};
        }
        list.push_back(best);
    }
    return list;
}

// Follows the target: more than half of the points within x, all within
// 2.5 x.
bool Follows(const ProjectionList& list, double x)
{
    std::size_t near = 0;
    for (const PointProjection& p : list) {
        // A single far point rejects the whole polyline: with x = 2, one point at distance 5 is
        // enough.
        if (!(p.distance < 2.5 * x))
            return false;
        if (p.distance < x)
            ++near;
    }
    // The division is integral: 4 points need 3 near ones, and so do 5. An empty list gives 0 > 0
    // and fails, which is how null and empty source polylines drop out of the filtering pass.
    return near > list.size() / 2;
}

// Refills the same object, so every holder of the shared pointer sees the new points. The list
// passed in must not live inside the polyline, which is cleared first.
void RebuildSnapped(G3dPolyLine<double>& polyline, const std::vector<Point3d>& points)
{
    polyline.Clear();
    for (const Point3d& p : points)
        polyline.AddPoint(p);
}

} // namespace

double SegmentLengthTable::ArcLength(const std::vector<SegmentLengthTable>& tables, std::size_t polyline,
                                     std::size_t segment, double parameter)
{
    // at() throws on a bad index. The index just past the last segment reaches the closing entry
    // and yields the total length.
    const auto& entry = tables.at(polyline).entries.at(segment);
    return entry.first + parameter * entry.second;
}

double SegmentLengthTable::TotalLength(const std::vector<SegmentLengthTable>& tables, std::size_t polyline)
{
    return tables.at(polyline).entries.back().first;
}

void BuildSegmentLengthTable(const G3dPolyLine<double>& polyline, SegmentLengthTable& table)
{
    table.entries.clear();
    const auto& points = polyline.GetPoints();
    double total = 0;
    // Writing k + 1 on the left avoids unsigned wrap-around for an empty polyline. Points at 0, 3
    // and 7 on a line give (0, 3), (3, 4) and the closing (7, 0).
    for (std::size_t k = 0; k + 1 < points.size(); ++k) {
        const double length = (points[k + 1] - points[k]).GetLength();
        table.entries.emplace_back(total, length);
        total += length;
    }
    table.entries.emplace_back(total, 0.0);
}

void MakeDistCalcs(const SharedPolyLineSet& polylines, DistCalcSet& calculators)
{
    // Each pointer is dereferenced, so the set must hold no null entries.
    calculators.clear();
    for (const SharedPolyLine& polyline : polylines)
        calculators.push_back(std::make_shared<DistCalcPolyLineOpt>(*polyline));
}

void RemoveRepeatedPoints(const SharedPolyLineSet& polylines)
{
    for (const SharedPolyLine& polyline : polylines) {
        if (!polyline)
            continue;
        const auto& points = polyline->GetPoints();
        if (std::adjacent_find(points.begin(), points.end()) == points.end())
            continue;
        // The points are copied out because RebuildSnapped clears the polyline before refilling
        // it.
        std::vector<Point3d> kept(points.begin(), points.end());
        kept.erase(std::unique(kept.begin(), kept.end()), kept.end());
        RebuildSnapped(*polyline, kept);
    }
}

void SnapPolylinesOnto(const DistCalcSet& calculatorsOfTarget, bool filter, double x, SharedPolyLineSet& source,
                       SharedPolyLineSet& target)
{
    if (source.empty() || target.empty())
        return;
    std::vector<ProjectionList> projections;
    projections.reserve(source.size());
    for (const SharedPolyLine& polyline : source)
        projections.push_back(polyline ? ProjectForSnapping(*polyline, calculatorsOfTarget) : ProjectionList{});

    // Projections are filtered in step with source, as the snapping loop pairs the two by index.
    if (filter) {
        SharedPolyLineSet kept;
        std::vector<ProjectionList> keptProjections;
        for (std::size_t i = 0; i < source.size(); ++i)
            if (Follows(projections[i], x)) {
                kept.push_back(source[i]);
                keptProjections.push_back(std::move(projections[i]));
            }
        source = std::move(kept);
        projections = std::move(keptProjections);
        if (source.empty())
            return;
    }

    std::vector<SegmentLengthTable> tables(target.size());
    for (std::size_t j = 0; j < target.size(); ++j)
        BuildSegmentLengthTable(*target[j], tables[j]);

    const double snapTolerance = 0.01 * x;
    std::vector<std::vector<PointInsertion>> insertions(target.size());
    for (std::size_t i = 0; i < source.size(); ++i) {
        if (!source[i])
            continue;
        auto point = source[i]->begin();
        for (const PointProjection& projection : projections[i]) {
            Point3d& p = *point++;
            // In the filtering pass every point moves, even one between x and 2.5 x away, since
            // Follows has accepted the polyline as a whole.
            if (!filter && !(projection.distance < x))
                continue;
            // at(): calculators that do not match the target set throw.
            const auto& targetPoints = target.at(projection.polyline)->GetPoints();
            const double length = tables[projection.polyline].entries.at(projection.segment).second;
            const double offset = projection.parameter * length;
            // With x = 10 the tolerance is 0.1. On a segment of length 4, parameter 0.02 gives
            // offset 0.08 and takes the first vertex, 0.99 gives 3.96 and takes the second, and
            // 0.5 inserts a new vertex.
            if (std::fabs(offset) <= snapTolerance) {
                p = targetPoints[projection.segment];
            } else if (std::fabs(offset - length) <= snapTolerance) {
                p = targetPoints[projection.segment + 1];
            } else {
                p = projection.point;
                // Source point and inserted vertex get identical coordinates, so they match
                // exactly rather than nearly.
                insertions[projection.polyline].push_back({projection.segment, projection.parameter, projection.point});
            }
        }
    }

    for (std::size_t j = 0; j < target.size(); ++j) {
        auto& list = insertions[j];
        if (list.empty())
            continue;
        // Ordering by position along the polyline lets one forward sweep merge the insertions.
        std::stable_sort(list.begin(), list.end(), [](const PointInsertion& a, const PointInsertion& b) {
            return a.segment != b.segment ? a.segment < b.segment : a.parameter < b.parameter;
        });
        const std::vector<Point3d> former(target[j]->begin(), target[j]->end());
        std::vector<Point3d> rebuilt;
        rebuilt.reserve(former.size() + list.size());
        std::size_t next = 0; // the first former vertex not yet taken
        // Former vertices A B C with P in segment 0 and Q in segment 1 become A P B Q C; a second
        // insertion in the same segment adds no former vertex.
        for (const PointInsertion& insertion : list) {
            for (; next <= insertion.segment; ++next)
                rebuilt.push_back(former[next]);
            rebuilt.push_back(insertion.point);
        }
        rebuilt.insert(rebuilt.end(), former.begin() + std::ptrdiff_t(next), former.end());
        RebuildSnapped(*target[j], rebuilt);
    }

    // Neighbouring source points may have landed on one target vertex, or inserted the same point
    // twice, so both sets are cleaned of repeats.
    RemoveRepeatedPoints(source);
    RemoveRepeatedPoints(target);
}

void SnapPolylineSets(const DistCalcSet& calculatorsOfB, double x, SharedPolyLineSet a, SharedPolyLineSet& b)
{
    SnapPolylinesOnto(calculatorsOfB, true, x, a, b);
    if (a.empty() || b.empty())
        return;
    // These calculators are built only now because the first pass has moved points of a and
    // removed polylines; the indices must fit the shortened a. Null entries are gone too, having
    // failed the filter.
    DistCalcSet calculatorsOfA;
    MakeDistCalcs(a, calculatorsOfA);
    SnapPolylinesOnto(calculatorsOfA, false, x, b, a);
}

} // namespace cadcam
