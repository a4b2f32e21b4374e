#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

// The reference of the geodesic benchmark: an exact shortest-path sequence
// tree on a surface mesh, behind a plain interface so its headers stay in
// one source file.
class CgalGeodesic
{
public:
    using Point = std::array<double, 3>;

    CgalGeodesic(const std::vector<Point>& points, const std::vector<std::array<std::uint32_t, 3>>& triangles);
    ~CgalGeodesic();

    // The geodesic distance of every vertex from one source vertex.
    std::vector<double> Distances(std::uint32_t source) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};
