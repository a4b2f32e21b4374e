/*
 * Finds the points of a cloud that fall inside a polygon drawn on the screen. The polygon is kept
 * in normalised device coordinates, and boxes and points are projected into the same space to be
 * compared with it. Walking the hierarchy sorts chunks into those taken whole and those whose
 * points need testing, so the costly test runs near the outline. The chunks are then worked on in
 * parallel and merged into the result in candidate order.
 */
#include "selection/LassoSelector.h"

#include "selection/BVH.h"
#include "selection/CameraSnapshot.h"
#include "selection/ParallelFor.h"
#include "selection/SelectableObject.h"
#include "selection/Sensitive.h"

#include "visual/Visuals.h"

#include <cmath>
#include <limits>
#include <stdexcept>

namespace vtl::selection {

// The selector keeps a reference to the snapshot, which must outlive it. In a 200 x 100 viewport,
// pixel (100, 50) becomes (0, 0); y changes sign because pixels count downwards.
LassoSelector::LassoSelector(const CameraSnapshot& camera, const std::vector<rob::Posf>& lasso) : camera(camera)
{
    const float w = float(camera.width), h = float(camera.height);
    polygon.reserve(lasso.size());
    for (const rob::Posf& p : lasso)
        polygon.emplace_back(2 * p.x / w - 1, 1 - 2 * p.y / h);
}

bool LassoSelector::contains(float x, float y) const
{
    const std::size_t n = polygon.size();
    if (n < 3)
        return false;
    bool inside = false;
    // j trails i and starts at the last point, so the closing edge is tested without the first
    // point being repeated.
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
        const auto [xi, yi] = polygon[i];
        const auto [xj, yj] = polygon[j];
        // The two comparisons count a vertex lying exactly at y consistently for both its edges,
        // and they skip horizontal edges, which keeps yj - yi from being zero in the division.
        if ((y < yi) != (y < yj) && x < (xj - xi) * (y - yi) / (yj - yi) + xi)
            inside = !inside;
    }
    return inside;
}

bool LassoSelector::SegmentsIntersect(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4)
{
    const float d = (y4 - y3) * (x2 - x1) - (x4 - x3) * (y2 - y1);
    // Parallel segments have d = 0 and count as not meeting, even when they lie on top of each
    // other.
    if (std::abs(double(d)) < 1e-10)
        return false;
    // ua and ub are the fractions along the two segments where their lines meet. For (0,0)-(2,2)
    // and (0,2)-(2,0), d is -8 and both are 0.5, a hit; end points count too.
    const float ua = ((x4 - x3) * (y1 - y3) - (y4 - y3) * (x1 - x3)) / d;
    const float ub = ((x2 - x1) * (y1 - y3) - (y2 - y1) * (x1 - x3)) / d;
    return ua >= 0 && ua <= 1 && ub >= 0 && ub <= 1;
}

bool LassoSelector::crossesRect(const NdcRect& r) const
{
    const float edges[4][4] = {{r.minX, r.minY, r.maxX, r.minY},
                               {r.maxX, r.minY, r.maxX, r.maxY},
                               {r.maxX, r.maxY, r.minX, r.maxY},
                               {r.minX, r.maxY, r.minX, r.minY}};
    const std::size_t n = polygon.size();
    for (std::size_t i = 0; i < n; ++i) {
        const auto [x1, y1] = polygon[i];
        const auto [x2, y2] = polygon[(i + 1) % n];
        for (const auto& e : edges)
            if (SegmentsIntersect(x1, y1, x2, y2, e[0], e[1], e[2], e[3]))
                return true;
    }
    return false;
}

LassoSelector::Coverage LassoSelector::classifyRect(const NdcRect& r) const
{
    const int inside = int(contains(r.minX, r.minY)) + int(contains(r.maxX, r.minY)) + int(contains(r.maxX, r.maxY))
                     + int(contains(r.minX, r.maxY));
    // Four corners inside are not enough: a notch in a concave lasso may still cut through an edge
    // of the rectangle.
    if (inside == 4)
        return crossesRect(r) ? Coverage::Overlap : Coverage::Covered;
    if (inside > 0)
        return Coverage::Overlap;
    // With no corner inside, the lasso may lie within the rectangle, which a vertex reveals, or
    // pass across it as a band, which the edge test below finds.
    for (const auto& [x, y] : polygon)
        if (x >= r.minX && x <= r.maxX && y >= r.minY && y <= r.maxY)
            return Coverage::Overlap;
    return crossesRect(r) ? Coverage::Overlap : Coverage::Disjoint;
}

LassoSelector::Coverage LassoSelector::classifyBox(const visual::Box& box, const rob::PoseTemplate<float>& pose) const
{
    if (!box.isValid())
        throw std::logic_error("box.isValid()");
    const rob::RotationTemplate<float> rotation = pose.rotation();
    const rob::Vec3Template<float> offset = pose.pos.toVec3();
    // Starts inverted, so the first corner sets all four limits. The final rectangle encloses the
    // box's outline and may be larger: Covered and Disjoint then hold for the box as well, while
    // Overlap may prove to hold no point.
    NdcRect r{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
              -std::numeric_limits<float>::max(), -std::numeric_limits<float>::max()};
    for (unsigned i = 0; i < 8; ++i) {
        const auto c = camera.project(rotation * box.getCorner(i) + offset);
        // Behind the eye the division flips the picture: the box cannot be
        // classified whole, so its points are tested one by one.
        if (!(c[3] > 0))
            return polygon.size() < 3 ? Coverage::Disjoint : Coverage::Overlap;
        const float x = c[0] / c[3], y = c[1] / c[3];
        r = {std::min(r.minX, x), std::min(r.minY, y), std::max(r.maxX, x), std::max(r.maxY, y)};
    }
    return classifyRect(r);
}

std::vector<LassoSelector::Candidate> LassoSelector::collect(const BVH& hierarchy,
                                                            const rob::PoseTemplate<float>& pose) const
{
    std::vector<Candidate> out;
    if (!hierarchy.root)
        return out;
    std::vector<const BVHNode*> stack{hierarchy.root};
    std::vector<BVHPrimitive*> below;
    while (!stack.empty()) {
        const BVHNode* node = stack.back();
        stack.pop_back();
        const Coverage coverage = classifyBox(node->box, pose);
        if (coverage == Coverage::Disjoint)
            continue;
        // Everything under a covered node is taken without projecting anything further, which is
        // where the hierarchy saves its work.
        if (coverage == Coverage::Covered) {
            below.clear();
            node->collectPrimitives(below);
            for (BVHPrimitive* p : below)
                out.emplace_back(CandidateKind::Whole, p);
            continue;
        }
        if (!node->isLeaf()) {
            const auto* inner = static_cast<const BVHInnerNode*>(node);
            stack.push_back(inner->leftChild);
            stack.push_back(inner->rightChild);
            continue;
        }
        const auto* leaf = static_cast<const BVHLeaf*>(node);
        for (std::uint32_t i = 0; i < leaf->count; ++i) {
            BVHPrimitive* p = leaf->primitives[i];
            // A leaf that overlaps may still hold primitives wholly inside or outside, so their
            // own boxes decide; disjoint ones are dropped.
            const Coverage c = classifyBox(p->box, pose);
            if (c == Coverage::Overlap)
                out.emplace_back(CandidateKind::Split, p);
            else if (c == Coverage::Covered)
                out.emplace_back(CandidateKind::Whole, p);
        }
    }
    return out;
}

void LassoSelector::testPoints(const SensitivePoints& chunk, const rob::PoseTemplate<float>& pose,
                               std::vector<std::uint32_t>& out) const
{
    const rob::RotationTemplate<float> rotation = pose.rotation();
    const rob::Vec3Template<float> offset = pose.pos.toVec3();
    // k indexes the cloud's point array, not a position within the chunk, so these results and the
    // whole-chunk copies in selectPointCloud() share one numbering.
    for (const std::uint32_t k : chunk.indices) {
        const auto c = camera.project(rotation * chunk.points[k] + offset);
        // At or behind the eye nothing is on the screen.
        if (c[3] > 0 && contains(c[0] / c[3], c[1] / c[3]))
            out.push_back(k);
    }
}

void LassoSelector::selectPointCloud(PointCloudObject* object, Selection& result) const
{
    const rob::PoseTemplate<float> pose = object->worldPose;
    const std::vector<Candidate> candidates = collect(object->tree, pose);
    // One slot per candidate, sized beforehand: a worker writes to its own slot, so no lock is
    // needed and no vector moves under another thread.
    std::vector<std::vector<std::uint32_t>> slots(candidates.size());
    ParallelFor(candidates.size(), [&](std::size_t k) {
        // The cast needs a tree that holds nothing but SensitivePoints.
        const auto& chunk = *static_cast<const SensitivePoints*>(candidates[k].second);
        if (candidates[k].first == CandidateKind::Whole)
            slots[k] = chunk.indices;
        else
            testPoints(chunk, pose, slots[k]);
    });
    // Reached after the parallel work, so a failure there leaves the result untouched. The entry
    // is created even when no point was hit, and existing indices are kept without a check for
    // duplicates: selecting the same cloud twice lists its points twice.
    auto& entry = result[object->visual->getId()];
    std::size_t total = entry.size();
    for (const auto& slot : slots)
        total += slot.size();
    entry.reserve(total);
    for (const auto& slot : slots)
        entry.insert(entry.end(), slot.begin(), slot.end());
}

} // namespace vtl::selection
