#pragma once

#include "OpenMeshUtils/OpenMeshUtils.h"
#include "cadcam/TMesh.h"
#include "cadcam/TPoint3d.h"

#include <map>
#include <memory>

namespace disttool {
template <typename T>
class DistToolMeshPoint;
}

namespace meshtools {

// The signed distance to a triangle mesh: positive on the side into which
// the face normals point, negative on the other, minus a fixed offset. The
// sign follows the feature (face, edge or vertex) that carries the nearest
// point, so points near edges and corners of a closed mesh get the right
// side. After SetMesh the object is read-only and may be queried from
// several OpenMP threads at once.
class LookupTriMesh : public OpenMeshUtils::TriMesh
{
public:
    using Point = cadcam::TPoint3d<double>;

    LookupTriMesh();
    ~LookupTriMesh();
    LookupTriMesh(const LookupTriMesh&) = delete;
    LookupTriMesh& operator=(const LookupTriMesh&) = delete;

    // With build false only the distance is prepared: every query then
    // returns the unsigned distance minus the offset.
    void SetMesh(const std::shared_ptr<cadcam::TMesh<double>>& mesh, bool build, double offset);

    // Throws std::logic_error "mesh not watertight!" when the nearest point
    // lies on an open border, "vertex not found!" / "edge not found!" when
    // the nearest triangle is not one of this mesh's.
    double CalcSignedDistance(const Point& point, Point& nearest, Point& normal) const;
    double CalcSignedDistance(const Point& point) const;

    // Whether query lies on the positive side of the feature of the
    // triangle c0 c1 c2 that carries nearest; a query on the surface is.
    bool IsOutside(const Point& query, const Point& nearest, const Point& normal, const Point& c0, const Point& c1,
                   const Point& c2) const;

    double GetOffset() const { return offset; }

private:
    struct LessPosition
    {
        bool operator()(const OpenMesh::Vec3d& a, const OpenMesh::Vec3d& b) const;
    };

    OpenMesh::VertexHandle FindVertex(const Point& position) const;
    OpenMesh::HalfedgeHandle FindHalfedge(const Point& a, const Point& b) const;
    bool IsOutsideAtVertex(const Point& v, const Point& dir, const Point& normal) const;
    bool IsOutsideAtEdge(const Point& a, const Point& b, const Point& dir) const;
    bool IsOutsideAtDegenerateTriangle(const Point& nearest, const Point& c0, const Point& c1, const Point& c2,
                                       const Point& dir) const;

    std::map<OpenMesh::Vec3d, OpenMesh::VertexHandle, LessPosition> positions;
    std::shared_ptr<disttool::DistToolMeshPoint<double>> distanceTool;
    double offset = 0;
};

// Whether p lies within tolerance of the infinite line through a and b.
bool IsOnLineOf(const cadcam::TPoint3d<double>& p, const cadcam::TPoint3d<double>& a,
                const cadcam::TPoint3d<double>& b, double tolerance);

// How far from an edge line of the triangle c0 c1 c2 a nearest point on
// that edge may lie: a billionth of the longest edge, and the rounding of
// the corners' coordinates.
double EdgeLineTolerance(const cadcam::TPoint3d<double>& c0, const cadcam::TPoint3d<double>& c1,
                         const cadcam::TPoint3d<double>& c2);

// The signed area of the spherical triangle of the unit vectors a, b, c;
// positive when (a x b) . c is.
double SignedSolidAngle(const cadcam::TPoint3d<double>& a, const cadcam::TPoint3d<double>& b,
                        const cadcam::TPoint3d<double>& c);

} // namespace meshtools
