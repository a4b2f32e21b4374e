#pragma once

#include "camcore/CollOptMesh3ax.h"
#include "camcore/CollPrimitives.h"

#include <vector>

namespace cc {

class CollTool;

// Real roots r1 <= r2 of a·t² + b·t + c = 0; coefficients all tiny are
// scaled up first. False without a real root, or when every t solves.
bool SolveQuadratic(double a, double b, double c, double& r1, double& r2);

// One sweep of a sphere along +z against a triangle: the last parameter at
// which the moving sphere still touches it.
struct SphereTriangleSweep
{
    cadcam::TPoint3d<double> centre;
    double current = 0;
    double tol = 0;
    double radius = 0;
    const CollTri* triangle = nullptr;
    cadcam::TPoint3d<double> direction{0, 0, 1};
    bool firstCall = true;

    bool Solve(double& t);

private:
    bool PointSweep(const cadcam::TPoint3d<double>& vertex, double rho, double& t) const;
    bool EdgeSweep(const cadcam::TPoint3d<double>& p, const cadcam::TPoint3d<double>& e, double& t) const;
    bool FaceSweep(double& t);
    bool AllFeatures(double& t) const;
    bool RegionTest(double u, double v, double& t) const;
};

// The distance a primitive must move up so that it no longer cuts into a
// triangle; spheres only.
class RetractPrimitiveHelper : public CollPrimitiveGeoVisitor
{
public:
    RetractPrimitiveHelper(AxisPlacement* placement, double tol) : placement(placement), tol(tol) {}

    double RetractOf(CollPrimitiveGeo& primitive, const CollTri& triangle, double current);

    void Visit(CollSphere& sphere) override;
    // Throws std::logic_error "todo".
    void Visit(CollCylinder& cylinder) override;
    // Throws std::logic_error "not implemented".
    void Visit(CollPrimitiveGeo& other) override;

private:
    AxisPlacement* placement;
    double current = 0;
    double result = 0;
    const CollTri* triangle = nullptr;
    double tol;
};

// The radius of a sphere or cylinder primitive.
class PrimitivesParametersVisitor : public CollPrimitiveGeoVisitor
{
public:
    void Visit(CollSphere& sphere) override;
    void Visit(CollCylinder& cylinder) override;
    // Throws std::logic_error "not implemented".
    void Visit(CollPrimitiveGeo& other) override;

    double radius = 0;
};

// The point where a sphere primitive standing at the placement touches the
// triangle, from the contact kernel. Cylinders fail "todo"
// (std::runtime_error); the kernel's own failures become std::runtime_error
// naming them. The witness point is only written on success.
class CollPrimWitnessCalc : public CollPrimitiveGeoVisitor
{
public:
    CollPrimWitnessCalc(CollPrimitiveGeo& primitive, const AxisPlacement& placement, const CollTri& triangle,
                        cadcam::TPoint3d<double>& witnessPoint);

    void Visit(CollSphere& sphere) override;
    void Visit(CollCylinder& cylinder) override;
    void Visit(CollPrimitiveGeo& other) override;

private:
    const AxisPlacement& placement;
    cadcam::TPoint3d<double>& witnessPoint;
    const CollTri& triangle;
    double bottom = 0;
};

// The state of one retract query.
struct RetractCalc
{
    RetractCalc(CollTool& tool, AxisPlacement& placement, double tol);

    CollTool& tool;
    AxisPlacement& placement;
    RetractPrimitiveHelper retractVisitor;
    CollPrimitiveGeo* witnessPrimitive = nullptr;
    const CollTri* witnessTriangle = nullptr;
    double tol;
    std::vector<CollPrimitiveGeo*> primitives;
    std::vector<cadcam::G3dBoundingBox<double>> boxes;
    double retract = 0;
};

// Walks the grid cells under each kept primitive of the calc, highest
// triangle first, and keeps the largest retract; of equal ones the triangle
// with the smallest centroid.
void Retract(CollOptMesh3ax& mesh, RetractCalc& calc);

// How far the tool standing at the placement must move up its axis to come
// free of the mesh's triangles; the placement is moved by that distance and
// contact receives the witness point ((0, 0, 0) without one).
double RetractQuery(CollOptMesh3ax& mesh, CollTool& tool, AxisPlacement& placement,
                    cadcam::TPoint3d<double>& contact);

} // namespace cc
