#pragma once

#include "cadcam/G3dBoundingBox.h"
#include "cadcam/TPoint3d.h"

#include <cstdint>

namespace cc {

// Where a collision primitive or tool stands: heights count along the unit
// axis from the origin.
struct AxisPlacement
{
    AxisPlacement();
    // Throws std::logic_error "zero length" for a zero axis or direction.
    AxisPlacement(const cadcam::TPoint3d<double>& origin, const cadcam::TPoint3d<double>& axis,
                  const cadcam::TPoint3d<double>& refDirection);

    cadcam::TPoint3d<double> PointAt(double h) const { return origin + axis * h; }

    cadcam::TPoint3d<double> origin;
    cadcam::TPoint3d<double> axis;
    cadcam::TPoint3d<double> refDirection;
};

// Origin 0, axis +z, reference direction +x.
extern const AxisPlacement defaultPlacement;

struct CollPrimitiveGeoParams
{
    virtual ~CollPrimitiveGeoParams() = default;

    double start = 0; // the lowest point's height along the axis
    double tolerance = 0;
    AxisPlacement placement; // the default placement
    bool geometryStale = true;
};

struct SphereGeometry
{
    double radius = 0;
    cadcam::TPoint3d<double> centre;
};

struct CylinderGeometry
{
    cadcam::TPoint3d<double> bottomCentre;
    cadcam::TPoint3d<double> topCentre;
    double radius = 0;
    double height = 0;
    cadcam::TPoint3d<double> axis;
};

struct CollSphereParams : CollPrimitiveGeoParams
{
    double radius = 0;
    SphereGeometry geometry;
};

struct CollCylinderParams : CollPrimitiveGeoParams
{
    double radius = 0;
    double height = 0;
    CylinderGeometry geometry;
};

class CollSphere;
class CollCylinder;
class CollPrimitiveGeo;

class CollPrimitiveGeoVisitor
{
public:
    virtual void Visit(CollSphere& sphere) = 0;
    virtual void Visit(CollCylinder& cylinder) = 0;
    virtual void Visit(CollPrimitiveGeo& other) = 0;

protected:
    ~CollPrimitiveGeoVisitor() = default;
};

class CollPrimitiveGeoConstVisitor
{
public:
    virtual void Visit(const CollSphere& sphere) = 0;
    virtual void Visit(const CollCylinder& cylinder) = 0;
    virtual void Visit(const CollPrimitiveGeo& other) = 0;

protected:
    ~CollPrimitiveGeoConstVisitor() = default;
};

// A solid of the tool stack, between its bottom and top heights.
class CollPrimitiveGeo
{
public:
    virtual ~CollPrimitiveGeo() = default;
    // A full copy, stale geometry included; owned by the caller.
    virtual CollPrimitiveGeo* Clone() const = 0;
    virtual double GetBottom() const = 0;
    virtual double GetTop() const = 0;
    virtual void Accept(CollPrimitiveGeoVisitor& visitor) = 0;
    virtual void Accept(CollPrimitiveGeoConstVisitor& visitor) const = 0;
    // The geometry is recomputed on its next read.
    virtual void SetPlacement(const AxisPlacement& placement) = 0;
};

class CollSphere : public CollPrimitiveGeo
{
public:
    CollSphere(double start, double radius, double tolerance);

    CollPrimitiveGeo* Clone() const override { return new CollSphere(*this); }
    double GetBottom() const override { return m_params.start; }
    double GetTop() const override { return m_params.start + 2 * m_params.radius; }
    void Accept(CollPrimitiveGeoVisitor& visitor) override { visitor.Visit(*this); }
    void Accept(CollPrimitiveGeoConstVisitor& visitor) const override { visitor.Visit(*this); }
    void SetPlacement(const AxisPlacement& placement) override;

    double GetRadius() const { return m_params.radius; }
    double GetTolerance() const { return m_params.tolerance; }
    const AxisPlacement& GetPlacement() const { return m_params.placement; }
    bool IsGeometryStale() const { return m_params.geometryStale; }
    const SphereGeometry& GetGeometry() const;

private:
    mutable CollSphereParams m_params;
};

class CollCylinder : public CollPrimitiveGeo
{
public:
    CollCylinder(double start, double radius, double height, double tolerance);

    CollPrimitiveGeo* Clone() const override { return new CollCylinder(*this); }
    double GetBottom() const override { return m_params.start; }
    double GetTop() const override { return m_params.start + m_params.height; }
    void Accept(CollPrimitiveGeoVisitor& visitor) override { visitor.Visit(*this); }
    void Accept(CollPrimitiveGeoConstVisitor& visitor) const override { visitor.Visit(*this); }
    void SetPlacement(const AxisPlacement& placement) override;

    double GetRadius() const { return m_params.radius; }
    double GetHeight() const { return m_params.height; }
    double GetTolerance() const { return m_params.tolerance; }
    const AxisPlacement& GetPlacement() const { return m_params.placement; }
    bool IsGeometryStale() const { return m_params.geometryStale; }
    const CylinderGeometry& GetGeometry() const;

private:
    mutable CollCylinderParams m_params;
};

// 1 sphere, 2 cylinder, 0 anything else.
class CollPrimitiveTypeTeller : public CollPrimitiveGeoConstVisitor
{
public:
    void Visit(const CollSphere&) override { type = 1; }
    void Visit(const CollCylinder&) override { type = 2; }
    void Visit(const CollPrimitiveGeo&) override { type = 0; }

    std::int32_t type;
};

// The radii at the primitive's top and bottom ends.
class CollPrimitiveRadiusVisitor : public CollPrimitiveGeoConstVisitor
{
public:
    void Visit(const CollSphere& sphere) override;
    void Visit(const CollCylinder& cylinder) override;
    // Throws std::logic_error.
    void Visit(const CollPrimitiveGeo&) override;

    double GetTopRadius() const { return topRadius; }
    double GetBottomRadius() const { return bottomRadius; }

private:
    double topRadius;
    double bottomRadius;
};

namespace BoundingBoxFactory {

// The box of a primitive standing at the placement given here, not at its
// own; the placement must outlive the visitor.
class CreatorStatic : public CollPrimitiveGeoConstVisitor
{
public:
    explicit CreatorStatic(const AxisPlacement& placement) : placement(placement) {}

    void Visit(const CollSphere& sphere) override;
    void Visit(const CollCylinder& cylinder) override;
    // Throws std::logic_error.
    void Visit(const CollPrimitiveGeo&) override;

    cadcam::G3dBoundingBox<double> box;

private:
    const AxisPlacement& placement;
};

} // namespace BoundingBoxFactory

cadcam::G3dBoundingBox<double> GetPrimitiveBoundingBox(const CollPrimitiveGeo& primitive,
                                                       const AxisPlacement& placement);

} // namespace cc
