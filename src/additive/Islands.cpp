/*
 * Groups the polylines of a slice into islands and puts islands into a short-travel order. Nesting
 * decides which clockwise polylines are holes of which outer boundary, and each island keeps its
 * outer boundary in front. The sorting relies on that place, because it measures distances to the
 * front polyline alone.
 */
#include "additive/Islands.h"

#include "additive/Nesting.h"
#include "additive/Require.h"
#include "additiveutils/ClipperHelper.h"

#include <limits>
#include <stdexcept>
#include <utility>

namespace additive {

std::vector<Island> CreateIslands(const std::vector<cadcam::G2dPolyLine<double>>& polylines)
{
    Nesting nesting;
    nesting.Compute(polylines);
    std::vector<std::size_t> outerIndices;
    std::vector<std::vector<std::size_t>> holesIndices;
    for (std::size_t i = 0; i < polylines.size(); ++i) {
        // Each polyline that is not clockwise opens an island of its own, so an outer boundary
        // lying inside a hole becomes a separate island and is not attached to the surrounding
        // one.
        if (nesting.IsClockwise(i))
            continue;
        outerIndices.push_back(i);
        auto& holes = holesIndices.emplace_back();
        for (Nesting::Index child : nesting.GetChildren(i))
            if (nesting.IsClockwise(child))
                holes.push_back(child);
    }
    std::vector<Island> islands(outerIndices.size());
    for (std::size_t islandIdx = 0; islandIdx < islands.size(); ++islandIdx) {
        // The direction is tested again on the points themselves, as the grouping went by the
        // nesting's answer.
        Require(additiveutils::IsCounterClockwise(polylines[outerIndices[islandIdx]]),
                "additiveutils::IsCounterClockwise(polylines[outerIndices[islandIdx]])");
        islands[islandIdx].push_back(polylines[outerIndices[islandIdx]]);
        for (std::size_t holeIdx = 0; holeIdx < holesIndices[islandIdx].size(); ++holeIdx) {
            Require(additiveutils::IsClockwise(polylines[holesIndices[islandIdx][holeIdx]]),
                    "additiveutils::IsClockwise(polylines[holesIndices[islandIdx][holeIdx]])");
            islands[islandIdx].push_back(polylines[holesIndices[islandIdx][holeIdx]]);
        }
    }
    return islands;
}

void SortIslands(std::vector<Island>& islands, cadcam::TPoint2d<double>& referencePoint)
{
    std::vector<std::size_t> order;
    SortIslands(islands, referencePoint, order);
}

void SortIslands(std::vector<Island>& islands, cadcam::TPoint2d<double>& referencePoint,
                 std::vector<std::size_t>& order)
{
    const std::size_t count = islands.size();
    order.resize(count);
    for (std::size_t i = 0; i < count; ++i)
        order[i] = i;
    for (std::size_t idx = 0; idx < count; ++idx)
        Require(!islands[idx].empty(), "!islands[idx].empty()");
    for (std::size_t i = 0; i < count; ++i) {
        double minDistance = std::numeric_limits<double>::max();
        std::size_t minDistanceIdx = count;
        cadcam::TPoint2d<double> nearest;
        // The islands before i are final. With a reference at x = 0 and small islands near x = 5,
        // 1 and 3, the passes pick 1, 3, 5 and order ends as {1, 2, 0}.
        for (std::size_t j = i; j < count; ++j) {
            cadcam::TPoint2d<double> closest;
            const double d = additiveutils::DistanceToPolyline(islands[j].front(), referencePoint, closest);
            if (d < minDistance) {
                minDistance = d;
                minDistanceIdx = j;
                nearest = closest;
            }
        }
        // Fails when no distance compared below the maximum, for instance when all of them are
        // NaN.
        Require(minDistanceIdx < count, "minDistanceIdx < count");
        // The next pass measures from the touched point of this outer boundary, and the caller
        // gets the last such point back.
        referencePoint = nearest;
        std::swap(islands[i], islands[minDistanceIdx]);
        std::swap(order[i], order[minDistanceIdx]);
    }
}

} // namespace additive
