#include "additive/Nesting.h"

#include "additiveutils/ClipperHelper.h"
#include "cadcam/Containment.h"

#include <algorithm>
#include <stdexcept>

namespace additive {

void Nesting::Compute(const std::vector<cadcam::G2dPolyLine<double>>& polygons)
{
    if (clipperhelper::HasOpenPolylines(polygons))
        throw std::logic_error("!clipperhelper::HasOpenPolylines(polylines)");
    const Index n = polygons.size();
    noneMarker = none;
    count = n;
    clockwise.assign(n, false);
    clockwiseCount = counterClockwiseCount = 0;
    for (Index i = 0; i < n; ++i) {
        clockwise[i] = additiveutils::IsClockwise(polygons[i]);
        ++(clockwise[i] ? clockwiseCount : counterClockwiseCount);
    }

    contained.assign(n, {});
    containers.assign(n, {});
    // A polygon's box must hold the start point for the start point to be
    // inside: a cheap reject before the full test.
    std::vector<cadcam::G2dBoundingBox<double>> boxes(n);
    for (Index j = 0; j < n; ++j)
        boxes[j] = polygons[j].GetBoundingBox();
    for (Index i = 0; i < n; ++i) {
        const auto& start = polygons[i].GetStartPoint();
        for (Index j = 0; j < n; ++j) {
            if (i == j)
                continue;
            const auto& box = boxes[j];
            if (start.GetX() < box.GetMin().GetX() || start.GetX() > box.GetMax().GetX()
                || start.GetY() < box.GetMin().GetY() || start.GetY() > box.GetMax().GetY())
                continue;
            if (cadcam::IsInsidePolyLine(start, polygons[j], 1e-12) == cadcam::Inside) {
                containers[i].push_back(j);
                contained[j].push_back(i);
            }
        }
    }

    // Peel from the outside in: a polygon with exactly one container left
    // lies directly inside it; that container then drops out of the deeper
    // polygons' lists.
    parents.assign(n, none);
    children.assign(n, {});
    std::vector<std::vector<Index>> work = containers;
    for (bool changed = true; changed;) {
        changed = false;
        for (Index i = 0; i < n; ++i) {
            if (work[i].size() != 1)
                continue;
            const Index s = work[i].front();
            parents[i] = s;
            work[i].clear();
            for (Index k : contained[s])
                if (work[k].size() > 1)
                    std::erase(work[k], s);
            changed = true;
        }
    }
    for (Index i = 0; i < n; ++i)
        if (parents[i] != none)
            children[parents[i]].push_back(i);
}

} // namespace additive
