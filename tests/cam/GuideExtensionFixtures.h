#pragma once

#include "MeshFixtures.h"
#include "cadcam/G3dPolyLine.h"

#include <initializer_list>
#include <memory>

// A flat plate of unit cells and curves on it for the guide-curve tests.
namespace guidefixtures {

using meshfixtures::P3;
using Line = cadcam::G3dPolyLine<double>;

// The plate [0, n] x [0, n] at z = 0, two triangles per unit cell, faces up.
inline std::shared_ptr<meshfixtures::Mesh> Plate(int n)
{
    std::vector<P3> points;
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i)
            points.emplace_back(double(i), double(j), 0.0);
    std::vector<std::array<std::uint32_t, 3>> faces;
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            const auto a = static_cast<std::uint32_t>(j * (n + 1) + i);
            const auto w = static_cast<std::uint32_t>(n + 1);
            faces.push_back({a, a + 1, a + w + 1});
            faces.push_back({a, a + w + 1, a + w});
        }
    return std::make_shared<meshfixtures::Mesh>(meshfixtures::MakeMesh(points, faces));
}

inline std::shared_ptr<Line> Curve(std::initializer_list<P3> points)
{
    auto line = std::make_shared<Line>();
    for (const auto& p : points)
        line->AddPoint(p);
    return line;
}

} // namespace guidefixtures
