#pragma once

#include "geodesic/GeodesicT.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

// Small OpenMesh meshes and a propagator set-up for the geodesic tests.
namespace geodesicfixtures {

using Mesh = db::GeodesicMesh;
using Geodesic = db::GeodesicT<Mesh>;
using Window = Geodesic::WindowT;

inline Mesh MakeMesh(const std::vector<Mesh::Point>& points, const std::vector<std::array<int, 3>>& faces)
{
    Mesh mesh;
    std::vector<Mesh::VertexHandle> v;
    for (const auto& p : points)
        v.push_back(mesh.add_vertex(p));
    for (const auto& f : faces)
        mesh.add_face(v[f[0]], v[f[1]], v[f[2]]);
    return mesh;
}

// Two triangles on either side of the edge from (0,0,0) to (3,0,0).
inline Mesh Diamond()
{
    return MakeMesh({{0, 0, 0}, {3, 0, 0}, {1.5, 2, 0}, {1.5, -2, 0}}, {{0, 1, 2}, {0, 3, 1}});
}

// The edge between vertices 0 and 1.
inline OpenMesh::EdgeHandle EdgeBetween(const Mesh& mesh, int a, int b)
{
    for (auto h : mesh.halfedges())
        if (mesh.from_vertex_handle(h).idx() == a && mesh.to_vertex_handle(h).idx() == b)
            return mesh.edge_handle(h);
    return OpenMesh::EdgeHandle();
}

// The propagator on the diamond, with windows on its middle edge (length 3).
class GeodesicEdgeTest : public ::testing::Test
{
protected:
    double zero = 0;
    Mesh mesh = Diamond();
    Geodesic g{&mesh, 1.0, false, zero, zero};
    OpenMesh::EdgeHandle edge = EdgeBetween(mesh, 0, 1);
    OpenMesh::HalfedgeHandle h0 = mesh.halfedge_handle(edge, 0);
    OpenMesh::HalfedgeHandle h1 = mesh.halfedge_handle(edge, 1);

    Window Make(int kind, double b0, double b1, double d0, double d1, double sigma = 0, bool first = false)
    {
        return Window(g.windowCounter_++, kind, b0, b1, d0, d1, sigma, first ? h0 : h1);
    }

    // A point-source window over [b0, b1] seen from (sx, sy) on halfedge 1.
    Window FromSource(double b0, double b1, double sx, double sy, double sigma = 0)
    {
        return Make(0, b0, b1, std::hypot(b0 - sx, sy), std::hypot(b1 - sx, sy), sigma);
    }
};

} // namespace geodesicfixtures

namespace geodesicfixtures {

// A flat n x n grid of unit squares, each split into two triangles, without
// the cells (i, j) that skip names.
template <class Skip>
inline Mesh GridWithout(int n, Skip skip)
{
    std::vector<Mesh::Point> points;
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i)
            points.push_back({double(i), double(j), 0});
    std::vector<std::array<int, 3>> faces;
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            if (skip(i, j))
                continue;
            const int a = j * (n + 1) + i;
            faces.push_back({a, a + 1, a + n + 2});
            faces.push_back({a, a + n + 2, a + n + 1});
        }
    return MakeMesh(points, faces);
}

// The grid without the cells i >= cut, j >= cut: an L-shaped plate whose
// reflex corner is the vertex (cut, cut).
inline Mesh LPlate(int n, int cut)
{
    // Vertices of the removed corner stay unused; the mesh keeps them
    // isolated, which the propagation must leave alone.
    return GridWithout(n, [cut](int i, int j) { return i >= cut && j >= cut; });
}

// A flat strip of nx by ny square cells of the given size, two triangles
// per cell.
inline Mesh StripMesh(int nx, int ny, double cell)
{
    std::vector<Mesh::Point> points;
    for (int j = 0; j <= ny; ++j)
        for (int i = 0; i <= nx; ++i)
            points.push_back({i * cell, j * cell, 0});
    std::vector<std::array<int, 3>> faces;
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i) {
            const int a = j * (nx + 1) + i;
            faces.push_back({a, a + 1, a + nx + 2});
            faces.push_back({a, a + nx + 2, a + nx + 1});
        }
    return MakeMesh(points, faces);
}

// The boundary of StripMesh(nx, ny, ...) counter-clockwise from the origin,
// closed by repeating its first vertex.
inline std::vector<OpenMesh::VertexHandle> StripBoundary(int nx, int ny)
{
    auto V = [nx](int i, int j) { return OpenMesh::VertexHandle(j * (nx + 1) + i); };
    std::vector<OpenMesh::VertexHandle> loop;
    for (int i = 0; i < nx; ++i)
        loop.push_back(V(i, 0));
    for (int j = 0; j < ny; ++j)
        loop.push_back(V(nx, j));
    for (int i = nx; i > 0; --i)
        loop.push_back(V(i, ny));
    for (int j = ny; j > 0; --j)
        loop.push_back(V(0, j));
    loop.push_back(loop.front());
    return loop;
}

inline Mesh Grid(int n)
{
    return LPlate(n, n);
}

// The triangles of `rings` rows of `sides` quads whose vertices run ring by
// ring, `sides` to a ring, each ring closing on itself.
inline std::vector<std::array<int, 3>> RingFaces(int sides, int rings)
{
    std::vector<std::array<int, 3>> faces;
    for (int j = 0; j < rings; ++j)
        for (int i = 0; i < sides; ++i) {
            const int a = j * sides + i;
            const int b = j * sides + (i + 1) % sides;
            faces.push_back({a, b, b + sides});
            faces.push_back({a, b + sides, a + sides});
        }
    return faces;
}

// Samples at t = 0, 0.1, 0.2, ... with the given values.
template <class Sample>
std::vector<Sample> RegularSamples(const std::vector<double>& values)
{
    std::vector<Sample> samples;
    for (std::size_t i = 0; i < values.size(); ++i)
        samples.push_back({values[i], double(i) / 10});
    return samples;
}

// An open prism of `sides` flat sides around the z axis with `rings` rows of
// quads, each of height `height`; circumradius 1.
inline Mesh Tube(int sides, int rings, double height)
{
    std::vector<Mesh::Point> points;
    for (int j = 0; j <= rings; ++j)
        for (int i = 0; i < sides; ++i) {
            const double a = 2 * 3.141592653589793 * i / sides;
            points.push_back({std::cos(a), std::sin(a), j * height});
        }
    return MakeMesh(points, RingFaces(sides, rings));
}

// The edge parameter of vertex v on edge e: 0 or the edge length.
inline double ParameterOf(const Mesh& mesh, Geodesic& g, OpenMesh::EdgeHandle e, OpenMesh::VertexHandle v)
{
    return mesh.to_vertex_handle(mesh.halfedge_handle(e, 0)) == v ? 0 : g.EdgeLengthOf(e);
}

// A vertex mask marking the given vertices.
inline std::vector<bool> MaskOf(const Mesh& mesh, const std::vector<int>& vertices)
{
    std::vector<bool> mask(mesh.n_vertices(), false);
    for (int v : vertices)
        mask[std::size_t(v)] = true;
    return mask;
}

// The vertex distances after reset, sources from the mask, a run with the
// merge tolerance and the vertex distance pass.
inline std::vector<double> VertexDistances(Mesh& mesh, const std::vector<bool>& mask, double tolerance)
{
    double zero = 0;
    Geodesic g(&mesh, 1.0, false, zero, zero);
    g.ResetPropagation();
    g.SetSourceVertices(mask);
    g.Propagate(tolerance);
    g.ComputeVertexDistances();
    std::vector<double> d;
    for (auto v : mesh.vertices())
        d.push_back(mesh.property(g.vdata_, v).distance);
    return d;
}

} // namespace geodesicfixtures
