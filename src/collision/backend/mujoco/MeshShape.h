#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace vtl::collision {

// The exact triangles of one mesh (metres) in a bounding-volume tree, for
// confirming contacts that MuJoCo finds between convex hulls.
class MeshShape {
public:
    // Vertices in millimetres, three indices per triangle.
    MeshShape(const std::vector<float>& vertices, const std::vector<std::uint32_t>& faces);
    ~MeshShape();
    MeshShape(const MeshShape&) = delete;
    MeshShape& operator=(const MeshShape&) = delete;

    // True when the two meshes at those poses (metres, scalar-first
    // quaternions) intersect: a triangle of one crosses one of the other, or
    // one lies wholly inside the other, closed, mesh.
    static bool Overlap(const MeshShape& a, const double posA[3], const double quatA[4], const MeshShape& b,
                        const double posB[3], const double quatB[4]);

    struct Private;

private:
    std::unique_ptr<Private> d;
};

// Whether the triangles bound a convex solid: every vertex lies on or behind
// every triangle's plane, within a tolerance relative to the mesh's size.
bool IsConvex(const std::vector<float>& vertices, const std::vector<std::uint32_t>& faces);
// Whether the vertices span no volume (fewer than four, or all on one plane).
bool IsFlat(const std::vector<float>& vertices);

} // namespace vtl::collision
