#pragma once

// The scalar field (d - offset) / scale of a finished geodesic propagation,
// with its gradient along mesh edges and in 3D on face borders.

#include "geodesic/DistanceFields.h"
#include "geodesic/GeodesicT.h"

#include <vector>

namespace geodesic {

using FieldMesh = db::GeodesicMesh;
using Vec3 = OpenMesh::Vec3d;

struct Vec2
{
    double x = 0;
    double y = 0;
};

// The coordinates of target - origin in the plane of a and b.
struct PlaneCoordinates
{
    bool ok = false;
    double alpha = 0;
    double beta = 0;
};
PlaneCoordinates SolveInPlane(const Vec3& origin, const Vec3& a, const Vec3& b, const Vec3& target);

class GeodesicFieldCalculator
{
public:
    struct SamplePointOnEdge
    {
        double value = 0;
        double t = 0;
    };

    // The edge frame of the edge of a face that holds a point, and the
    // field's gradient components there.
    struct EdgeFrame
    {
        bool found = false;
        Vec3 ex{0, 0, 0};
        Vec3 ey{0, 0, 0};
        double gx = 0;
        double gy = 0;
        OpenMesh::HalfedgeHandle halfedge;
    };

    // The two-field form blends two propagations; its value queries are not
    // available and throw.
    GeodesicFieldCalculator(FieldMesh* mesh, db::GeodesicT<FieldMesh>* geodesic, double scale, double offset,
                            double secondOffset, bool twoFields = false);

    // 1e308 where the field has no value.
    double ValueOnEdge(OpenMesh::EdgeHandle e, double t) const;
    // ValueOnEdge at n increasing parameters, faster than one by one.
    void ValuesOnEdge(OpenMesh::EdgeHandle e, const double* t, std::size_t n, double* out) const;
    double ValueAtPoint(OpenMesh::FaceHandle f, const Vec3& p) const;

    // Edge parameters t are lengths from the edge frame's origin.
    Vec2 GradientComponentsOnEdge(OpenMesh::EdgeHandle e, double t) const;
    Vec2 UnitGradientOnEdge(OpenMesh::EdgeHandle e, double t) const;
    Vec2 StartGradient(OpenMesh::EdgeHandle e) const;
    Vec2 EndGradient(OpenMesh::EdgeHandle e, double length) const;
    void MidGradients(const std::vector<SamplePointOnEdge>& samples, OpenMesh::EdgeHandle e, double length,
                      std::vector<Vec2>& out) const;
    void EdgeGradients(const std::vector<SamplePointOnEdge>& samples, OpenMesh::EdgeHandle e, double length,
                       Vec2& start, std::vector<Vec2>& mids, Vec2& end) const;

    EdgeFrame EdgeFrameAtPoint(OpenMesh::FaceHandle f, const Vec3& p) const;
    Vec3 Gradient3d(OpenMesh::FaceHandle f, const Vec3& p) const;
    Vec3 IsolineDirection(OpenMesh::FaceHandle f, const Vec3& p) const;

    double Scale() const { return scale_; }
    double Offset() const { return offset_; }
    double SecondOffset() const { return secondOffset_; }

    // Cosine of 75 degrees, read by the medial-axis search.
    const double cos75;

private:
    Vec3 FaceNormal(OpenMesh::FaceHandle f) const;

    FieldMesh* mesh_;
    db::GeodesicT<FieldMesh>* geodesic_;
    double scale_;
    double offset_;
    double secondOffset_;
    bool twoFields_;
    db::ScaledDistanceField scaled_;
    db::PendingDistanceField pending_;
};

} // namespace geodesic
