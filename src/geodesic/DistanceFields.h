#pragma once

// Evaluators of the distance fields of a finished propagation. The solver
// holds two fields: field 1 in its reference window lists, field 2 in its
// own; a raw distance of -1 means that no window serves the point.

#include "geodesic/GeodesicT.h"

namespace db {

// Field 2, shifted by the offset and divided by the scale; 1e308 where the
// field has no value.
class ScaledDistanceField
{
public:
    ScaledDistanceField(const GeodesicMesh& mesh, const GeodesicT<GeodesicMesh>& geodesic, double scale,
                        double offset);

    double Scaled(double raw) const;
    double ValueOnEdge(OpenMesh::EdgeHandle e, double t) const;
    // ValueOnEdge at n increasing parameters.
    void ValuesOnEdge(OpenMesh::EdgeHandle e, const double* t, std::size_t n, double* out) const;
    double ValueAtPoint(OpenMesh::FaceHandle f, const GeodesicMesh::Point& p) const;
    // Field 2's gradient in the edge frame, divided by the scale.
    void GradientOnEdge(OpenMesh::EdgeHandle e, double t, double& gx, double& gy) const;

private:
    const GeodesicMesh* mesh_;
    const GeodesicT<GeodesicMesh>* geodesic_;
    double scale_;
    double offset_;
};

// The ratio (d2 - b) / ((d1 - a) + (d2 - b)) of the two fields: 0 on the
// sources of field 2, 1 on those of field 1.
class BlendedDistanceField
{
public:
    BlendedDistanceField(const GeodesicMesh& mesh, const GeodesicT<GeodesicMesh>& geodesic, double offset1,
                         double offset2);

    // The derivative of the ratio along the edge frame; a zero denominator
    // gives an infinite or undefined result.
    void GradientOnEdge(OpenMesh::EdgeHandle e, double t, double& gx, double& gy) const;

private:
    const GeodesicMesh* mesh_;
    const GeodesicT<GeodesicMesh>* geodesic_;
    double a_;
    double b_;
};

// A combination of both fields that does not exist yet: every evaluation
// reads both fields and then fails with "todo...".
class PendingDistanceField
{
public:
    PendingDistanceField(const GeodesicMesh& mesh, const GeodesicT<GeodesicMesh>& geodesic);

    // std::runtime_error.
    [[noreturn]] double ValueOnEdge(OpenMesh::EdgeHandle e, double t) const;
    // std::logic_error.
    [[noreturn]] double ValueAtPoint(OpenMesh::FaceHandle f, const GeodesicMesh::Point& p) const;

private:
    const GeodesicMesh* mesh_;
    const GeodesicT<GeodesicMesh>* geodesic_;
};

} // namespace db
