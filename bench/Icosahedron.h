#pragma once

#include <array>

// The regular icosahedron (edge length 2) that the benchmarks subdivide
// into geodesic spheres: corners as coordinate triples, faces as corner
// indices, counter-clockwise from outside.
template <class Point>
std::array<Point, 12> IcosahedronCorners()
{
    const double g = 1.6180339887498949; // (1 + sqrt 5) / 2
    return {Point(-1, g, 0), Point(1, g, 0),  Point(-1, -g, 0), Point(1, -g, 0), Point(0, -1, g),  Point(0, 1, g),
            Point(0, -1, -g), Point(0, 1, -g), Point(g, 0, -1),  Point(g, 0, 1),  Point(-g, 0, -1), Point(-g, 0, 1)};
}

constexpr int icosahedronFaces[20][3] = {{0, 11, 5}, {0, 5, 1},  {0, 1, 7},  {0, 7, 10}, {0, 10, 11},
                                         {1, 5, 9},  {5, 11, 4}, {11, 10, 2}, {10, 7, 6}, {7, 1, 8},
                                         {3, 9, 4},  {3, 4, 2},  {3, 2, 6},  {3, 6, 8},  {3, 8, 9},
                                         {4, 9, 5},  {2, 4, 11}, {6, 2, 10}, {8, 6, 7},  {9, 8, 1}};
