#pragma once

#include "DistTool/Vector.h"

#include <cassert>
#include <cstdint>
#include <vector>

namespace dist {

// A vertex handle is the vertex index; -1 is invalid.
struct VertexHandle
{
    std::int32_t idx = -1;
    VertexHandle() = default;
    explicit VertexHandle(std::int32_t i) : idx(i) {}
};

// A face handle carries the face index in bits 0..24 and a mesh key in bits
// 25..30; -1 is invalid. Only the index is ever decoded.
struct FaceHandle
{
    static constexpr std::int32_t keyMask = 63 << 25;
    static constexpr std::int32_t maxFaces = 1 << 25;

    std::int32_t value = -1;
    FaceHandle() = default;
    explicit FaceHandle(std::int32_t v) : value(v) {}
    FaceHandle(std::int32_t index, int key) : value(index | ((key & 63) << 25)) {}

    // The sign stays, so the invalid handle stays negative.
    std::int32_t index() const { return value & ~keyMask; }
    bool operator==(const FaceHandle& o) const = default;
};

// Per-face data that make a point-to-triangle query free of divisions and
// square roots.
struct FaceData
{
    Vec3d N; // (P1 - P0) x (P2 - P0), not normalised
    double NN, invNN, invAB, invAC, invBC;

    void init(const Vec3d& p0, const Vec3d& p1, const Vec3d& p2)
    {
        N = cross(p1 - p0, p2 - p0);
        NN = dot(N, N);
        invNN = 1 / NN;
        invAB = 1 / (p1 - p0).sqrnorm();
        invAC = 1 / (p2 - p0).sqrnorm();
        invBC = 1 / (p2 - p1).sqrnorm();
    }
};

// Whether a face with these corners takes part in distances: finite, with
// no edge and no area within 1e-12 of zero (coinciding corners included).
bool IsUsableFace(const Vec3d& p0, const Vec3d& p1, const Vec3d& p2);

// The point of triangle ABC nearest to P, and its squared distance to P.
double PointTriangleSqrDistance(const Vec3d& P, const Vec3d& A, const Vec3d& B, const Vec3d& C, const FaceData& data,
                                Vec3d& nearest);

// A compact indexed triangle mesh owned by the distance tool.
template <typename Vector>
class TriMeshT
{
public:
    struct Face
    {
        VertexHandle v[3];
        FaceData data; // filled by the tree before the first query
    };

    VertexHandle add_vertex(const Vector& p)
    {
        points.push_back(p);
        return VertexHandle(static_cast<std::int32_t>(points.size() - 1));
    }

    FaceHandle add_face(VertexHandle a, VertexHandle b, VertexHandle c)
    {
        Face f;
        f.v[0] = a;
        f.v[1] = b;
        f.v[2] = c;
        faces_.push_back(f);
        return FaceHandle(static_cast<std::int32_t>(faces_.size() - 1), -1);
    }

    bool is_valid(VertexHandle _vh) const { return _vh.idx >= 0 && std::size_t(_vh.idx) < points.size(); }
    bool is_valid(FaceHandle _fh) const { return _fh.index() >= 0 && std::size_t(_fh.index()) < faces_.size(); }

    const Vector& point(VertexHandle _vh) const
    {
        assert(is_valid(_vh));
        return points[_vh.idx];
    }
    Face& face(FaceHandle _fh)
    {
        assert(is_valid(_fh));
        return faces_[_fh.index()];
    }
    const Face& face(FaceHandle _fh) const
    {
        assert(is_valid(_fh));
        return faces_[_fh.index()];
    }
    Face& face(unsigned _idx)
    {
        assert(_idx < faces_.size());
        return faces_[_idx];
    }

    std::size_t n_vertices() const { return points.size(); }
    std::size_t n_faces() const { return faces_.size(); }
    void reserve(std::size_t vertices, std::size_t faces)
    {
        points.reserve(vertices);
        faces_.reserve(faces);
    }

private:
    std::vector<Vector> points;
    std::vector<Face> faces_;
};

using TriMesh = TriMeshT<Vec3d>;

} // namespace dist
