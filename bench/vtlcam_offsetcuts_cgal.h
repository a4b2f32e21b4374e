#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

// The reference of the offset-cut benchmark's distance step: CGAL's heat
// method (approximate geodesic distances from a set of source vertices),
// behind a plain interface so its headers stay in one source file.
class CgalHeatDistances
{
public:
    using Point = std::array<double, 3>;

    CgalHeatDistances(const std::vector<Point>& points, const std::vector<std::array<std::uint32_t, 3>>& triangles);
    ~CgalHeatDistances();

    // Builds the solver (factorisations included) and returns the distance
    // of every vertex from the nearest source.
    std::vector<double> Distances(const std::vector<std::uint32_t>& sources) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};
