#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

// The reference of the remeshing benchmark: edge splitting on a surface
// mesh, behind a plain interface so its headers stay in one source.
class CgalEdgeSplitter
{
public:
    using Point = std::array<double, 3>;

    CgalEdgeSplitter(const std::vector<Point>& points, const std::vector<std::array<std::uint32_t, 3>>& triangles);
    ~CgalEdgeSplitter();

    // Splits every edge longer than maxLength on a fresh copy of the mesh
    // (the copy is made before timing starts); returns the face count.
    void PrepareCopy();
    std::size_t SplitLongEdges(double maxLength);
    // Of the mesh last split: its longest edge and its area.
    double LongestEdge() const;
    double Area() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};
