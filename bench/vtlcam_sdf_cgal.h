#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

// The reference of the signed-distance benchmark: an AABB tree with
// accelerated distance queries for the distance and a ray-casting side
// test for the sign, behind a plain interface so its headers stay in one
// source file. Queries may run from several threads at once.
class CgalSignedDistance
{
public:
    using Point = std::array<double, 3>;

    CgalSignedDistance(const std::vector<Point>& points, const std::vector<std::array<std::uint32_t, 3>>& triangles);
    ~CgalSignedDistance();

    bool IsClosed() const;
    // Negative inside the closed mesh, 0 on it.
    double SignedDistance(const Point& query) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};
