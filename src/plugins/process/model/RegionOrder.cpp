/*
 * Orders paths greedily in three stages: grouping by direction, ordering the groups, then chaining
 * the paths inside each group. The result holds each index of the input once. Each stage works on
 * the outcome of the one before, and near ties are settled by comparing coordinates.
 */
#include "plugins/process/model/RegionOrder.h"

#include <Bnd_Box.hxx>

#include <algorithm>
#include <limits>

namespace plugin::process {

// Coordinates are compared exactly, without tolerance. Equal points are not less than each other,
// so the searches below keep the candidate found first.
bool LexLess(const gp_Pnt& p, const gp_Pnt& q)
{
    if (p.X() != q.X())
        return p.X() < q.X();
    if (p.Y() != q.Y())
        return p.Y() < q.Y();
    return p.Z() < q.Z();
}

// If given, `first` must be a valid index into `paths`, since it is later looked up among the
// members of its region.
std::vector<std::size_t> RegionTravelOrder(const std::vector<PathStart>& paths, double threshold,
                                           std::optional<std::size_t> first, double entryTolerance, bool squared)
{
    struct Region
    {
        std::vector<std::size_t> members;
        gp_Vec direction;
        gp_Pnt point;
        std::size_t representative = 0;
    };
    std::vector<std::size_t> order;
    if (paths.empty())
        return order;
    // Directions are not normalized here, so they should have unit length; the clamp then only
    // removes rounding. As no result exceeds 1, a threshold of 1 or more gives each path its own
    // region.
    auto dot = [](const gp_Vec& a, const gp_Vec& b) { return std::clamp(a.Dot(b), -1.0, 1.0); };

    std::vector<Region> regions;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        Region* best = nullptr;
        double bestDot = 0.0;
        for (Region& region : regions) {
            const double d = dot(region.direction, paths[i].direction);
            // With threshold 0.9 and directions (0,0,1), (0,0.6,0.8) and (0,0.28,0.96), the second
            // scores 0.8 and opens a region; the third scores 0.96 and 0.936 and joins the first.
            // A region's direction never changes, so the grouping depends on input order.
            if (d > threshold && (!best || d > bestDot)) {
                best = &region;
                bestDot = d;
            }
        }
        if (best)
            best->members.push_back(i);
        else
            regions.push_back({{i}, paths[i].direction, {}, i});
    }
    Bnd_Box box;
    for (Region& region : regions) {
        region.representative = region.members.front();
        for (const std::size_t m : region.members)
            if (LexLess(paths[m].point, paths[region.representative].point))
                region.representative = m;
        region.point = paths[region.representative].point;
        box.Add(region.point);
    }
    double x0, y0, z0, x1, y1, z1;
    box.Get(x0, y0, z0, x1, y1, z1);
    // Representatives (0,0,0) and (6,8,0) give a diagonal of 10 and a weight of 5, so opposite
    // directions cost 10 + 5 * 2 = 20. The lower bound keeps the weight above zero when all
    // representatives coincide.
    const double weight = std::max(0.5 * gp_Pnt(x0, y0, z0).Distance(gp_Pnt(x1, y1, z1)), 1e-6);

    std::size_t start = 0;
    if (first) {
        for (std::size_t r = 0; r < regions.size(); ++r)
            if (std::find(regions[r].members.begin(), regions[r].members.end(), *first) != regions[r].members.end()) {
                start = r;
                break;
            }
    } else {
        for (std::size_t r = 1; r < regions.size(); ++r)
            if (LexLess(regions[r].point, regions[start].point))
                start = r;
    }
    std::vector<std::size_t> regionOrder{start};
    std::vector<bool> taken(regions.size(), false);
    taken[start] = true;
    while (regionOrder.size() < regions.size()) {
        const Region& last = regions[regionOrder.back()];
        std::optional<std::size_t> best;
        double bestCost = 0.0;
        for (std::size_t r = 0; r < regions.size(); ++r) {
            if (taken[r])
                continue;
            const double cost = last.point.Distance(regions[r].point) + weight * (1 - dot(last.direction, regions[r].direction));
            // Costs within 1e-6 count as equal and go to the smaller representative. The first
            // free region is always accepted, so `best` is set when the loop ends.
            if (!best || bestCost - 1e-6 > cost ||
                (std::abs(cost - bestCost) <= 1e-6 && LexLess(regions[r].point, regions[*best].point))) {
                best = r;
                bestCost = cost;
            }
        }
        regionOrder.push_back(*best);
        taken[*best] = true;
    }

    // The member whose start lies nearest to `from`; near ties go to the
    // lexicographically smaller start.
    auto nearest = [&](const std::vector<std::size_t>& members, const gp_Pnt& from, double tolerance) {
        std::size_t best = members.front();
        double bestDistance = std::numeric_limits<double>::infinity();
        for (const std::size_t m : members) {
            // The tolerance applies to whichever measure is used. Distances 10 and 10.004 tie at
            // 0.01, but their squares differ by about 0.08 and do not.
            const double d = squared ? from.SquareDistance(paths[m].point) : from.Distance(paths[m].point);
            if (bestDistance - tolerance > d ||
                (std::abs(d - bestDistance) <= tolerance && LexLess(paths[m].point, paths[best].point))) {
                best = m;
                bestDistance = d;
            }
        }
        return best;
    };
    gp_Pnt end;
    for (std::size_t k = 0; k < regionOrder.size(); ++k) {
        const Region& region = regions[regionOrder[k]];
        std::vector<std::size_t> left = region.members;
        // Only the first region can start at a fixed member; later ones are entered at the start
        // nearest to where the previous region finished.
        std::size_t current = k > 0 ? nearest(left, end, entryTolerance) : first ? *first : region.representative;
        for (;;) {
            order.push_back(current);
            left.erase(std::find(left.begin(), left.end(), current));
            if (left.empty())
                break;
            // Inside a region the tolerance is fixed, so `entryTolerance` affects only the entry.
            current = nearest(left, paths[current].point, 1e-12);
        }
        // Only starts are known, so the last path's start stands for the place where the region
        // ends.
        end = paths[order.back()].point;
    }
    return order;
}

} // namespace plugin::process
