#include "cadcam/MergeCoincidentPoints.h"

#include "cadcam/PointHash.h"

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

void MergeCoincidentPoints(TMesh<double>& mesh, double step)
{
    mesh.CheckTriangleCorners();
    const auto& points = *mesh.GetPoints();
    auto& triangles = *mesh.GetTriangles();

    constexpr std::uint32_t unassigned = std::numeric_limits<std::uint32_t>::max();
    std::unordered_map<TPoint3d<double>, std::uint32_t, PointHash> indexOf;
    indexOf.reserve(points.size());
    std::vector<std::uint32_t> movedTo(points.size(), unassigned);
    std::vector<TPoint3d<double>> unique;
    unique.reserve(points.size());
    for (auto& triangle : triangles)
        for (int k = 0; k < 3; ++k) {
            const std::uint32_t p = triangle.GetPointIndex(k);
            if (movedTo[p] == unassigned) {
                const auto [at, inserted] =
                    indexOf.try_emplace(RoundPointToStep(points[p], step), static_cast<std::uint32_t>(unique.size()));
                if (inserted)
                    unique.push_back(points[p]);
                movedTo[p] = at->second;
            }
            triangle.SetPointIndex(k, movedTo[p]);
        }
    *mesh.GetPoints() = std::move(unique);
}

} // namespace cadcam
