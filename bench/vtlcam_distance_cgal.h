#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

// The reference of the distance benchmark: an AABB tree with accelerated
// distance queries, behind a plain interface so its headers stay in one
// source file.
class CgalDistance
{
public:
    using Point = std::array<double, 3>;

    CgalDistance(const std::vector<Point>& points, const std::vector<std::array<std::uint32_t, 3>>& triangles);
    ~CgalDistance();

    // The nearest point of the mesh; with a hint (a point near the answer)
    // the search starts there instead of at the nearest sample point.
    Point Closest(const Point& query) const;
    Point Closest(const Point& query, const Point& hint) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};
