#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

// The reference of the collision-mesh simplification benchmark: edge-collapse
// simplification of a surface mesh, behind a plain interface so its headers
// stay in one source.
class CgalEdgeCollapse
{
public:
    using Point = std::array<double, 3>;

    CgalEdgeCollapse(const std::vector<Point>& points, const std::vector<std::array<std::uint32_t, 3>>& triangles);
    ~CgalEdgeCollapse();

    // A fresh copy of the mesh to simplify (made before timing starts).
    void PrepareCopy();
    // Collapses edges of the copy, cheapest first, until at most `triangles`
    // faces are left; returns the face count kept.
    std::size_t SimplifyTo(std::size_t triangles);

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};
