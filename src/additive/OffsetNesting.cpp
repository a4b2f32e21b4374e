#include "additive/OffsetNesting.h"

#include "additiveutils/ClipperHelper.h"
#include "cadcam/Containment.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace additive {

namespace {

using NestingPolyline = cadcam::G2dPolyLine<double>;

// For each polyline (flat index), the polylines whose start point lies
// strictly inside it, and the reverse, both in flat order. A grid over the
// boxes keeps the point tests to the polylines whose box holds the point:
// the result is that of testing every pair.
void FindContainment(const std::vector<const NestingPolyline*>& polylines, std::vector<std::vector<std::size_t>>& containersOf,
                     std::vector<std::vector<std::size_t>>& containedIn)
{
    const std::size_t n = polylines.size();
    containersOf.assign(n, {});
    containedIn.assign(n, {});
    std::vector<cadcam::G2dBoundingBox<double>> boxes(n);
    cadcam::G2dBoundingBox<double> all;
    for (std::size_t i = 0; i < n; ++i) {
        boxes[i] = polylines[i]->GetBoundingBox();
        all.Merge(boxes[i]);
    }
    const double x0 = all.GetMin().GetX(), y0 = all.GetMin().GetY();
    const std::size_t side = std::clamp<std::size_t>(std::size_t(std::sqrt(double(n))), 1, 1024);
    const double width = std::max(all.GetSizeX(), all.GetSizeY()) / double(side);
    const double scale = width > 0 && std::isfinite(width) ? 1 / width : 0;
    auto cell = [&](double v, double origin) {
        const double c = std::floor((v - origin) * scale);
        return c <= 0 ? std::size_t(0) : std::min(side - 1, std::size_t(c));
    };
    std::vector<std::vector<std::size_t>> cells(side * side);
    for (std::size_t j = 0; j < n; ++j) {
        const auto& b = boxes[j];
        const std::size_t cx0 = cell(b.GetMin().GetX(), x0), cx1 = cell(b.GetMax().GetX(), x0);
        const std::size_t cy0 = cell(b.GetMin().GetY(), y0), cy1 = cell(b.GetMax().GetY(), y0);
        for (std::size_t cy = cy0; cy <= cy1; ++cy)
            for (std::size_t cx = cx0; cx <= cx1; ++cx)
                cells[cy * side + cx].push_back(j);
    }
    for (std::size_t i = 0; i < n; ++i) {
        const auto& start = polylines[i]->GetStartPoint();
        const double x = start.GetX(), y = start.GetY();
        for (std::size_t j : cells[cell(y, y0) * side + cell(x, x0)]) {
            if (i == j)
                continue;
            const auto& b = boxes[j];
            if (x < b.GetMin().GetX() || x > b.GetMax().GetX() || y < b.GetMin().GetY() || y > b.GetMax().GetY())
                continue;
            if (cadcam::IsInsidePolyLine(start, *polylines[j], 1e-12) == cadcam::Inside) {
                containersOf[i].push_back(j);
                containedIn[j].push_back(i);
            }
        }
    }
}

} // namespace

void OffsetNesting::Compute(const std::vector<std::vector<cadcam::G2dPolyLine<double>>>& groups)
{
    noneId = none;
    groupCount = groups.size();
    polylineCounts.assign(groupCount, 0);
    counterClockwiseCounts.assign(groupCount, 0);
    clockwiseCounts.assign(groupCount, 0);
    clockwise.assign(groupCount, {});
    containers.assign(groupCount, {});
    contained.assign(groupCount, {});
    parents.assign(groupCount, {});
    children.assign(groupCount, {});

    std::vector<const NestingPolyline*> flat;
    std::vector<PolylineId> ids;
    for (Index g = 0; g < groupCount; ++g) {
        const Index count = groups[g].size();
        polylineCounts[g] = count;
        clockwise[g].assign(count, false);
        containers[g].assign(count, {});
        contained[g].assign(count, {});
        parents[g].assign(count, none);
        children[g].assign(count, {});
        for (Index i = 0; i < count; ++i) {
            const NestingPolyline& polyline = groups[g][i];
            // An empty polyline is refused here, by the closedness test of
            // the orientation, before any pair is tested.
            clockwise[g][i] = additiveutils::IsClockwise(polyline);
            ++(clockwise[g][i] ? clockwiseCounts[g] : counterClockwiseCounts[g]);
            flat.push_back(&polyline);
            ids.emplace_back(g, i);
        }
    }
    if (groupCount <= 1)
        return;

    std::vector<std::vector<std::size_t>> containersOf, containedIn;
    FindContainment(flat, containersOf, containedIn);
    const std::size_t n = flat.size();
    for (std::size_t i = 0; i < n; ++i) {
        auto& inside = contained[ids[i].first][ids[i].second];
        for (std::size_t j : containedIn[i])
            inside.push_back(ids[j]);
    }

    // Peel from the outside in: a polyline with exactly one container left
    // lies directly inside it, which then drops out of the deeper lists.
    std::vector<std::size_t> parentOf(n, n);
    for (bool changed = true; changed;) {
        changed = false;
        for (std::size_t i = 0; i < n; ++i) {
            if (containersOf[i].size() != 1)
                continue;
            const std::size_t c = containersOf[i].front();
            parentOf[i] = c;
            containersOf[i].clear();
            for (std::size_t k : containedIn[c])
                if (containersOf[k].size() > 1)
                    std::erase(containersOf[k], c);
            changed = true;
        }
    }
    for (std::size_t i = 0; i < n; ++i) {
        // What peeling left: nothing once a parent is found, else the
        // containers that never reduced to one.
        auto& list = containers[ids[i].first][ids[i].second];
        for (std::size_t j : containersOf[i])
            list.push_back(ids[j]);
        if (parentOf[i] == n)
            continue;
        const PolylineId parent = ids[parentOf[i]];
        parents[ids[i].first][ids[i].second] = parent;
        children[parent.first][parent.second].push_back(ids[i]);
    }
}

} // namespace additive
