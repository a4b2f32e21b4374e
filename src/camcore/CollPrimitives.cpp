/*
 * Implements the sphere and cylinder that make up a tool, and the visitors that read radii and
 * bounding boxes from them. A primitive stores heights along its placement's axis; SetPlacement
 * just marks the derived geometry stale, and GetGeometry rebuilds it on the next read. The
 * bounding box path does not use that cache: it works from the heights and a placement supplied by
 * the caller.
 */
#include "camcore/CollPrimitives.h"

#include <stdexcept>

namespace cc {

AxisPlacement::AxisPlacement()
    : origin(0, 0, 0)
    , axis(0, 0, 1)
    , refDirection(1, 0, 0)
{
}

AxisPlacement::AxisPlacement(const cadcam::TPoint3d<double>& origin_, const cadcam::TPoint3d<double>& axis_,
                             const cadcam::TPoint3d<double>& refDirection_)
    : origin(origin_)
    , axis(axis_)
    , refDirection(refDirection_)
{
    // PointAt multiplies this axis by a height, so it must have unit length: given (0, 0, 2),
    // height 3 has to mean 3 units up, not 6. The reference direction is scaled too, but not made
    // perpendicular to the axis.
    axis.Normalize();
    refDirection.Normalize();
}

extern const AxisPlacement defaultPlacement{};

// The centre is not set here; geometryStale starts out true, so the first GetGeometry computes it.
CollSphere::CollSphere(double start, double radius, double tolerance)
{
    m_params.start = start;
    m_params.tolerance = tolerance;
    m_params.radius = radius;
    m_params.geometry.radius = radius;
}

void CollSphere::SetPlacement(const AxisPlacement& placement)
{
    m_params.placement = placement;
    m_params.geometryStale = true;
}

const SphereGeometry& CollSphere::GetGeometry() const
{
    // A const read can write here, as m_params is mutable. The start is the sphere's lowest point,
    // so start 10 and radius 3 put the centre at height 13.
    if (m_params.geometryStale) {
        m_params.geometry.centre = m_params.placement.PointAt(m_params.start + m_params.radius);
        m_params.geometry.radius = m_params.radius;
        m_params.geometryStale = false;
    }
    return m_params.geometry;
}

CollCylinder::CollCylinder(double start, double radius, double height, double tolerance)
{
    m_params.start = start;
    m_params.tolerance = tolerance;
    m_params.radius = radius;
    m_params.height = height;
    m_params.geometry.radius = radius;
    m_params.geometry.height = height;
}

void CollCylinder::SetPlacement(const AxisPlacement& placement)
{
    m_params.placement = placement;
    m_params.geometryStale = true;
}

const CylinderGeometry& CollCylinder::GetGeometry() const
{
    // With start 20 and height 30 the end centres lie at heights 20 and 50. The axis is copied
    // along with them, so the cached geometry can be read without the placement.
    if (m_params.geometryStale) {
        CylinderGeometry& g = m_params.geometry;
        g.bottomCentre = m_params.placement.PointAt(m_params.start);
        g.topCentre = m_params.placement.PointAt(m_params.start + m_params.height);
        g.axis = m_params.placement.axis;
        g.radius = m_params.radius;
        g.height = m_params.height;
        m_params.geometryStale = false;
    }
    return m_params.geometry;
}

void CollPrimitiveRadiusVisitor::Visit(const CollSphere& sphere)
{
    topRadius = bottomRadius = sphere.GetRadius();
}

void CollPrimitiveRadiusVisitor::Visit(const CollCylinder& cylinder)
{
    topRadius = bottomRadius = cylinder.GetRadius();
}

void CollPrimitiveRadiusVisitor::Visit(const CollPrimitiveGeo&)
{
    // A primitive type without its own Visit overload ends up here through the base class
    // reference.
    throw std::logic_error("visitor called for unknown geometry, please implement visitor function");
}

namespace BoundingBoxFactory {

void CreatorStatic::Visit(const CollSphere& sphere)
{
    const double r = sphere.GetRadius();
    const cadcam::TPoint3d<double> c = placement.PointAt(sphere.GetBottom() + r);
    const cadcam::TPoint3d<double> e(r, r, r);
    box = cadcam::G3dBoundingBox<double>::FromPoints(c - e, c + e);
}

void CreatorStatic::Visit(const CollCylinder& cylinder)
{
    const double r = cylinder.GetRadius();
    const cadcam::TPoint3d<double>& u = placement.axis;
    // The half-widths of a disc of radius r across the axis.
    const cadcam::TPoint3d<double> e(r * Cross(u, cadcam::TPoint3d<double>(1, 0, 0)).GetLength(),
                                     r * Cross(u, cadcam::TPoint3d<double>(0, 1, 0)).GetLength(),
                                     r * Cross(u, cadcam::TPoint3d<double>(0, 0, 1)).GetLength());
    const cadcam::TPoint3d<double> b = placement.PointAt(cylinder.GetBottom());
    const cadcam::TPoint3d<double> t = placement.PointAt(cylinder.GetBottom() + cylinder.GetHeight());
    // A cylinder is the convex hull of its two end discs, so the box around both discs holds all
    // of it.
    box = cadcam::G3dBoundingBox<double>::FromPoints(b - e, b + e);
    box.Merge(cadcam::G3dBoundingBox<double>::FromPoints(t - e, t + e));
}

void CreatorStatic::Visit(const CollPrimitiveGeo&)
{
    throw std::logic_error("bounding box factory exception");
}

} // namespace BoundingBoxFactory

cadcam::G3dBoundingBox<double> GetPrimitiveBoundingBox(const CollPrimitiveGeo& primitive,
                                                       const AxisPlacement& placement)
{
    BoundingBoxFactory::CreatorStatic creator(placement);
    primitive.Accept(creator);
    return creator.box;
}

} // namespace cc
