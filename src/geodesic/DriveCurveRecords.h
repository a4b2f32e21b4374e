#pragma once

// The plain records of the drive-curve tracing (iso sections, contours,
// edge crossings, positions on containment loops) and the small operations
// that several pieces of the drive-curve code and the solver share.

#include "cadcam/TPoint3d.h"
#include "geodesic/GeodesicT.h"

#include <cstdint>
#include <tuple>
#include <vector>

namespace geodesic {

using Point3 = cadcam::TPoint3d<double>;

// The negation of |a - b| <= tol, so that a NaN difference is not equal.
bool IsNotEqual(const double& a, const double& b, const double& tol);

// Splits the edge (and both of its triangles) at a new vertex placed at the
// midpoint of its end points.
void SplitEdgeAtMidpoint(OpenMesh::EdgeHandle e, db::GeodesicMesh& mesh);

// One straight piece of an iso line inside one face.
struct Section
{
    Point3 Point1;
    Point3 Point2;
    OpenMesh::FaceHandle Face;
    bool Separator = false;
};

double SegmentLength(const Section& section);

struct IsoContourPoint
{
    Point3 position;
    double value = 0;
    OpenMesh::FaceHandle face;
    // Carried unchanged into the output points; flag2 marks a skipped
    // stretch there.
    bool flag1 = false;
    bool flag2 = false;
    bool flag3 = false;
};

struct IsoContour
{
    std::vector<IsoContourPoint> points;
    double IsoValue = 0;
    bool merged = false;
};

void ClearContourFlags(std::vector<IsoContour>& contours);

// Where an iso line crosses a mesh edge; tLow and tHigh are the parameters
// of the two samples around the crossing (equal on a sample).
struct EdgeCrossing
{
    Point3 point;
    OpenMesh::EdgeHandle edge;
    double tLow = 0;
    double tHigh = 0;
};

// A position on a containment loop: t along the segment from vertex
// `segment` to vertex `segment` + 1, and the contour that ends there.
struct ContainmentPosition
{
    std::uint64_t segment = 0;
    double t = 0;
    std::uint64_t contour = 0;
};

// Ordered by segment, then by t; the contour plays no part.
inline bool operator<(const ContainmentPosition& a, const ContainmentPosition& b)
{
    return std::tie(a.segment, a.t) < std::tie(b.segment, b.t);
}

// The mesh point of an extra edge sample.
struct EdgeExtraPoint
{
    Point3 position;
    double value = 0;
};

// A piece of a chain between contour end points.
struct ChainSegment
{
    Point3 a;
    Point3 b;
    bool flag = false;
};

// Debug output to standard output; no production path calls them.
void DumpIsoContour(const IsoContour& contour);
void DumpIsoContours(const std::vector<IsoContour>& contours);

} // namespace geodesic
