#include "cadcam/MergeCoincidentPoints.h"

#include "cadcam/PointHash.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <unordered_map>

namespace cadcam {

namespace {

double RoundToStep(double v, double step)
{
    if (v == 0)
        return v;
    const double magnitude = std::fabs(v);
    const double r = std::fmod(magnitude, step);
    const double rounded = r < step / 2 ? magnitude - r : magnitude + (step - r);
    return std::copysign(rounded, v);
}

} // namespace

TPoint3d<double> RoundPointToStep(const TPoint3d<double>& p, double step)
{
    if (step == 0)
        return p;
    return {RoundToStep(p.GetX(), step), RoundToStep(p.GetY(), step), RoundToStep(p.GetZ(), step)};
}

namespace {

constexpr std::uint32_t kUnassignedPoint = std::numeric_limits<std::uint32_t>::max();

// Exact duplicates found by sorting rather than hashing, which is the
// faster for large meshes: per point, the first of its equals in the
// coordinate order. False where a coordinate is NaN (equal to nothing),
// which the sorting cannot order.
bool GroupExactDuplicates(const std::vector<TPoint3d<double>>& points, std::vector<std::uint32_t>& group)
{
    for (const auto& p : points)
        if (std::isnan(p.GetX()) || std::isnan(p.GetY()) || std::isnan(p.GetZ()))
            return false;
    std::vector<std::uint32_t> order(points.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<std::uint32_t>(i);
    // -0 and 0 are neither less than the other: they group, as they are equal.
    std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
        const auto& p = points[a];
        const auto& q = points[b];
        if (p.GetX() != q.GetX())
            return p.GetX() < q.GetX();
        if (p.GetY() != q.GetY())
            return p.GetY() < q.GetY();
        return p.GetZ() < q.GetZ();
    });
    group.assign(points.size(), kUnassignedPoint);
    for (std::size_t i = 0; i < order.size(); ++i)
        group[order[i]] = i > 0 && points[order[i]] == points[order[i - 1]] ? group[order[i - 1]] : order[i];
    return true;
}

} // namespace

void MergedCorners(const TMesh<double>& mesh, double step, std::vector<TPoint3d<double>>& unique,
                   std::vector<std::uint32_t>& corners)
{
    mesh.CheckTriangleCorners();
    const auto& points = *mesh.GetPoints();
    const auto& triangles = *mesh.GetTriangles();

    // Per point, the point that stands for all that merge with it.
    std::vector<std::uint32_t> group;
    if (step != 0 || !GroupExactDuplicates(points, group)) {
        // The first used point of those that round alike.
        group.assign(points.size(), kUnassignedPoint);
        std::unordered_map<TPoint3d<double>, std::uint32_t, PointHash> firstOf;
        firstOf.reserve(points.size());
        for (const auto& triangle : triangles)
            for (int k = 0; k < 3; ++k) {
                const std::uint32_t p = triangle.GetPointIndex(k);
                if (group[p] == kUnassignedPoint)
                    group[p] = firstOf.try_emplace(RoundPointToStep(points[p], step), p).first->second;
            }
    }
    // A group is numbered at the first use of any of its points, which lends
    // the group its coordinates.
    std::vector<std::uint32_t> movedTo(points.size(), kUnassignedPoint);
    unique.clear();
    unique.reserve(points.size());
    corners.resize(3 * triangles.size());
    std::size_t c = 0;
    for (const auto& triangle : triangles)
        for (int k = 0; k < 3; ++k) {
            const std::uint32_t p = triangle.GetPointIndex(k);
            const std::uint32_t g = group[p];
            if (movedTo[g] == kUnassignedPoint) {
                movedTo[g] = static_cast<std::uint32_t>(unique.size());
                unique.push_back(points[p]);
            }
            corners[c++] = movedTo[g];
        }
}

void MergeCoincidentPoints(TMesh<double>& mesh, double step)
{
    std::vector<TPoint3d<double>> unique;
    std::vector<std::uint32_t> corners;
    MergedCorners(mesh, step, unique, corners);
    std::size_t c = 0;
    for (auto& triangle : *mesh.GetTriangles())
        for (int k = 0; k < 3; ++k)
            triangle.SetPointIndex(k, corners[c++]);
    *mesh.GetPoints() = std::move(unique);
}

} // namespace cadcam
