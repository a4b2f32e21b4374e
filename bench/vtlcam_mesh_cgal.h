#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

// The reference of the slicing benchmark: a polygon-mesh slicer over a
// surface mesh, behind a plain interface so its headers stay in one source.
class CgalSlicer
{
public:
    using Point = std::array<double, 3>;

    CgalSlicer(const std::vector<Point>& points, const std::vector<std::array<std::uint32_t, 3>>& triangles);
    ~CgalSlicer();

    // Cuts with the plane z = height; returns the number of polylines and
    // adds their point count to points.
    std::size_t SliceZ(double height, std::size_t& points) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};
