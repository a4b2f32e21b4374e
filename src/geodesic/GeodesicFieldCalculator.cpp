/*
 * Evaluates the scalar field of a geodesic propagation, and its gradient, on a triangle mesh.
 * Values come from one of two distance fields chosen at construction, while gradients are read
 * from the scaled field in both modes. Edge queries share one frame: its origin is the to-vertex
 * of halfedge 0, its x axis runs to the from-vertex, and t is a length along it. For a point on a
 * face's border, EdgeFrameAtPoint finds the edge and the gradient components there, which
 * Gradient3d and IsolineDirection turn into 3D vectors. A point on none of the edges yields a zero
 * vector.
 */
#include "geodesic/GeodesicFieldCalculator.h"

#include "geodesic/CramerSolver3.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace geodesic {

namespace {

constexpr double kFieldTiny = 1e-16;
// Gradients are read this far inside the edge: at a vertex the window
// serving it may belong to the neighbouring fan.
constexpr double kInset = 1e-6;
constexpr double kOnEdge = 1e-8;

} // namespace

// Writes target - origin as alpha * a + beta * b + gamma * n by Cramer's rule and drops gamma, so
// a point off the plane is projected along the normal. With a = (2,0,0), b = (0,1,0) and a
// difference of (1,3,5), d is 2, alpha is 1 / 2 = 0.5 and beta is 6 / 2 = 3.
PlaneCoordinates SolveInPlane(const Vec3& origin, const Vec3& a, const Vec3& b, const Vec3& target)
{
    PlaneCoordinates out;
    Vec3 n = OpenMesh::cross(a, b);
    const double len = n.norm();
    // Parallel or zero a and b span no plane and would make d zero, so ok stays false.
    if (len <= kFieldTiny)
        return out;
    n /= len;
    const Vec3 r = target - origin;
    const double d = db::Det3(db::MatrixFromColumns(a, b, n));
    out.alpha = db::Det3(db::MatrixFromColumns(r, b, n)) / d;
    out.beta = db::Det3(db::MatrixFromColumns(a, r, n)) / d;
    out.ok = true;
    return out;
}

GeodesicFieldCalculator::GeodesicFieldCalculator(FieldMesh* mesh, db::GeodesicT<FieldMesh>* geodesic, double scale,
                                                 double offset, double secondOffset, bool twoFields)
    : cos75(std::cos(1.3089969389957472)), mesh_(mesh), geodesic_(geodesic), scale_(scale), offset_(offset),
      secondOffset_(secondOffset), twoFields_(twoFields), scaled_(*mesh, *geodesic, scale, offset),
      pending_(*mesh, *geodesic)
{
}

double GeodesicFieldCalculator::ValueOnEdge(OpenMesh::EdgeHandle e, double t) const
{
    return twoFields_ ? pending_.ValueOnEdge(e, t) : scaled_.ValueOnEdge(e, t);
}

void GeodesicFieldCalculator::ValuesOnEdge(OpenMesh::EdgeHandle e, const double* t, std::size_t n, double* out) const
{
    if (twoFields_) {
        for (std::size_t i = 0; i < n; ++i)
            out[i] = pending_.ValueOnEdge(e, t[i]);
        return;
    }
    scaled_.ValuesOnEdge(e, t, n, out);
}

double GeodesicFieldCalculator::ValueAtPoint(OpenMesh::FaceHandle f, const Vec3& p) const
{
    return twoFields_ ? pending_.ValueAtPoint(f, p) : scaled_.ValueAtPoint(f, p);
}

Vec2 GeodesicFieldCalculator::GradientComponentsOnEdge(OpenMesh::EdgeHandle e, double t) const
{
    const double length = mesh_->calc_edge_length(e);
    // An edge of length 10 is read between 0.000001 and 9.999999, so callers may pass t = 0 and t
    // = length.
    t = std::max(kInset, std::min(t, length - kInset));
    Vec2 g;
    scaled_.GradientOnEdge(e, t, g.x, g.y);
    return g;
}

Vec2 GeodesicFieldCalculator::UnitGradientOnEdge(OpenMesh::EdgeHandle e, double t) const
{
    const Vec2 g = GradientComponentsOnEdge(e, t);
    const double len = std::hypot(g.x, g.y);
    // The exact zero returned here is what callers test for to recognise a vanishing gradient.
    if (len <= kFieldTiny)
        return {};
    return {g.x / len, g.y / len};
}

Vec2 GeodesicFieldCalculator::StartGradient(OpenMesh::EdgeHandle e) const
{
    const Vec2 g = UnitGradientOnEdge(e, 0);
    if (g.x == 0 && g.y == 0)
        return UnitGradientOnEdge(e, kInset);
    return g;
}

Vec2 GeodesicFieldCalculator::EndGradient(OpenMesh::EdgeHandle e, double length) const
{
    const Vec2 g = UnitGradientOnEdge(e, length);
    if (g.x == 0 && g.y == 0)
        return UnitGradientOnEdge(e, length - kInset);
    return g;
}

void GeodesicFieldCalculator::MidGradients(const std::vector<SamplePointOnEdge>& samples, OpenMesh::EdgeHandle e,
                                           double length, std::vector<Vec2>& out) const
{
    out.clear();
    // Keeps size() - 1 from wrapping round on an empty list.
    if (samples.empty())
        return;
    out.reserve(samples.size() - 1);
    // Sample parameters are fractions of the edge: t of 0, 0.4 and 1 on length 10 give readings at
    // 2 and 7.
    for (std::size_t i = 0; i + 1 < samples.size(); ++i)
        out.push_back(UnitGradientOnEdge(e, length * (samples[i].t + samples[i + 1].t) / 2));
}

void GeodesicFieldCalculator::EdgeGradients(const std::vector<SamplePointOnEdge>& samples, OpenMesh::EdgeHandle e,
                                            double length, Vec2& start, std::vector<Vec2>& mids, Vec2& end) const
{
    start = StartGradient(e);
    MidGradients(samples, e, length, mids);
    end = EndGradient(e, length);
}

Vec3 GeodesicFieldCalculator::FaceNormal(OpenMesh::FaceHandle f) const
{
    return mesh_->has_face_normals() ? mesh_->normal(f) : mesh_->calc_face_normal(f);
}

GeodesicFieldCalculator::EdgeFrame GeodesicFieldCalculator::EdgeFrameAtPoint(OpenMesh::FaceHandle f,
                                                                             const Vec3& p) const
{
    EdgeFrame frame;
    for (auto h : mesh_->fh_range(f)) {
        const auto e = mesh_->edge_handle(h);
        const auto h0 = mesh_->halfedge_handle(e, 0);
        const Vec3 origin = mesh_->point(mesh_->to_vertex_handle(h0));
        const Vec3 span = mesh_->point(mesh_->from_vertex_handle(h0)) - origin;
        const double length = span.norm();
        if (!(length > 0))
            continue;
        const Vec3 ex = span / length;
        const Vec3 delta = p - origin;
        double b = OpenMesh::dot(delta, ex);
        // The negated tests turn away NaN too. At a corner the first edge of the face's cycle that
        // passes is used.
        if (!(b > -kOnEdge && b < length + kOnEdge) || !((delta - ex * b).norm() < kOnEdge))
            continue;
        b = std::clamp(b, 0.0, length);
        const Vec2 g = GradientComponentsOnEdge(e, b);
        // Lies in the plane of f and points out of f when f owns halfedge 0, otherwise into f.
        Vec3 ey = OpenMesh::cross(FaceNormal(f), ex);
        ey.normalize_cond();
        frame.found = true;
        frame.ex = ex;
        frame.ey = ey;
        frame.gx = g.x;
        frame.gy = g.y;
        frame.halfedge = h0;
        return frame;
    }
    return frame;
}

Vec3 GeodesicFieldCalculator::Gradient3d(OpenMesh::FaceHandle f, const Vec3& p) const
{
    const EdgeFrame frame = EdgeFrameAtPoint(f, p);
    if (!frame.found)
        return {0, 0, 0};
    return frame.ex * frame.gx + frame.ey * frame.gy;
}

Vec3 GeodesicFieldCalculator::IsolineDirection(OpenMesh::FaceHandle f, const Vec3& p) const
{
    const EdgeFrame frame = EdgeFrameAtPoint(f, p);
    if (!frame.found)
        return {0, 0, 0};
    Vec3 iso = frame.ex * frame.gy - frame.ey * frame.gx;
    const bool turned = OpenMesh::dot(OpenMesh::cross(frame.ex, iso), FaceNormal(f)) < 0;
    const bool own = !mesh_->is_boundary(frame.halfedge) && mesh_->face_handle(frame.halfedge) == f;
    // Makes the isoline leave f across the edge. If f owns halfedge 0 and the gradient is (1, 0),
    // iso starts as -ey, which points into f; turned is then true and the flip gives ey.
    if (own == turned)
        iso = -iso;
    return iso;
}

} // namespace geodesic
