#pragma once

// The peer of the contour-tracer benchmark: VTK's contour filter and
// stripper over the vertex levels of a triangle mesh. Kept in a source of
// its own so that VTK reaches nothing else.

#include <array>
#include <memory>
#include <vector>

class VtkContourPeer
{
public:
    using Polyline = std::vector<std::array<double, 3>>;

    // xyz: three coordinates per vertex; triangles: three vertex indices
    // per triangle; levels: one value per vertex.
    VtkContourPeer(const std::vector<double>& xyz, const std::vector<int>& triangles,
                   const std::vector<double>& levels);
    ~VtkContourPeer();

    // The iso lines of the values, joined into polylines.
    std::vector<Polyline> Contours(const std::vector<double>& values);

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};
