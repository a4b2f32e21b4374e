/*
 * Turns the raw distances and directions of a geodesic solver into derived fields on edges and in
 * faces. ScaledDistanceField passes its distances through Scaled, so a point without a value
 * yields one common marker, while BlendedDistanceField combines the gradients of both solver
 * fields. The classes hold plain pointers, so the mesh and the solver must outlive them.
 */
#include "geodesic/DistanceFields.h"

#include <stdexcept>

namespace db {

namespace {

constexpr double kNoValue = 1e308;

} // namespace

ScaledDistanceField::ScaledDistanceField(const GeodesicMesh& mesh, const GeodesicT<GeodesicMesh>& geodesic,
                                         double scale, double offset)
    : mesh_(&mesh), geodesic_(&geodesic), scale_(scale), offset_(offset)
{
}

double ScaledDistanceField::Scaled(double raw) const
{
    // A raw -1, a NaN or a value at the marker falls through to kNoValue. With offset 1 and scale
    // 2, a raw 7 becomes 3.
    if (raw >= 0 && raw < kNoValue - 1e-12)
        return (raw - offset_) / scale_;
    return kNoValue;
}

double ScaledDistanceField::ValueOnEdge(OpenMesh::EdgeHandle e, double t) const
{
    return Scaled(geodesic_->GetDistanceOnEdge2(e, t));
}

void ScaledDistanceField::ValuesOnEdge(OpenMesh::EdgeHandle e, const double* t, std::size_t n, double* out) const
{
    // out first receives the raw distances and is then converted in place, so it needs room for n
    // values.
    geodesic_->DistancesOnEdge(e, t, n, true, out);
    for (std::size_t i = 0; i < n; ++i)
        out[i] = Scaled(out[i]);
}

double ScaledDistanceField::ValueAtPoint(OpenMesh::FaceHandle f, const GeodesicMesh::Point& p) const
{
    return Scaled(geodesic_->GetDistanceAtPoint2(f, p));
}

void ScaledDistanceField::GradientOnEdge(OpenMesh::EdgeHandle e, double t, double& gx, double& gy) const
{
    gx = 0;
    gy = 0;
    geodesic_->GetDirectionOnEdge2(e, t, gx, gy);
    // The offset is a constant and has no gradient, so the scale alone applies.
    gx /= scale_;
    gy /= scale_;
}

BlendedDistanceField::BlendedDistanceField(const GeodesicMesh& mesh, const GeodesicT<GeodesicMesh>& geodesic,
                                           double offset1, double offset2)
    : mesh_(&mesh), geodesic_(&geodesic), a_(offset1), b_(offset2)
{
}

void BlendedDistanceField::GradientOnEdge(OpenMesh::EdgeHandle e, double t, double& gx, double& gy) const
{
    const double d1 = geodesic_->GetDistanceOnEdge(e, t);
    const double d2 = geodesic_->GetDistanceOnEdge2(e, t);
    double g1x = 0, g1y = 0, g2x = 0, g2y = 0;
    geodesic_->GetDirectionOnEdge(e, t, g1x, g1y);
    geodesic_->GetDirectionOnEdge2(e, t, g2x, g2y);
    // Quotient rule for u / (u + v) with u = d2 - b_, v = d1 - a_ and w = u + v. For u = 1, v = 3,
    // g1x = -1 and g2x = 1, gx is (1 + 3) / 16 = 0.25.
    const double w = d1 + d2 - a_ - b_;
    gx = (g1x * (b_ - d2) + g2x * (d1 - a_)) / (w * w);
    gy = (g1y * (b_ - d2) + g2y * (d1 - a_)) / (w * w);
}

PendingDistanceField::PendingDistanceField(const GeodesicMesh& mesh, const GeodesicT<GeodesicMesh>& geodesic)
    : mesh_(&mesh), geodesic_(&geodesic)
{
}

double PendingDistanceField::ValueOnEdge(OpenMesh::EdgeHandle e, double t) const
{
    [[maybe_unused]] const double d1 = geodesic_->GetDistanceOnEdge(e, t);
    [[maybe_unused]] const double d2 = geodesic_->GetDistanceOnEdge2(e, t);
    throw std::runtime_error("todo...");
}

double PendingDistanceField::ValueAtPoint(OpenMesh::FaceHandle f, const GeodesicMesh::Point& p) const
{
    [[maybe_unused]] const double d1 = geodesic_->GetDistanceAtPoint(f, p);
    [[maybe_unused]] const double d2 = geodesic_->GetDistanceAtPoint2(f, p);
    throw std::logic_error("todo...");
}

} // namespace db
