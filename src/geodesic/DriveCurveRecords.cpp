/*
 * Small helpers for section and contour records: a tolerance test, an edge split at the midpoint,
 * a segment length, a flag reset and text dumps to standard output.
 */
#include "geodesic/DriveCurveRecords.h"

#include "common/Format.h"

#include <cmath>
#include <cstdio>

namespace geodesic {

bool IsNotEqual(const double& a, const double& b, const double& tol)
{
    // Negating <= instead of writing > makes a NaN count as not equal. A difference of exactly tol
    // counts as equal.
    return !(std::abs(a - b) <= tol);
}

void SplitEdgeAtMidpoint(OpenMesh::EdgeHandle e, db::GeodesicMesh& mesh)
{
    const auto h = mesh.halfedge_handle(e, 0);
    const auto middle =
        (mesh.point(mesh.to_vertex_handle(h)) + mesh.point(mesh.from_vertex_handle(h))) * 0.5;
    // The new vertex must be in the mesh before split can connect it.
    mesh.split(e, mesh.add_vertex(middle));
}

double SegmentLength(const Section& section)
{
    return (section.Point2 - section.Point1).GetLength();
}

void ClearContourFlags(std::vector<IsoContour>& contours)
{
    for (IsoContour& contour : contours)
        contour.merged = false;
}

void DumpIsoContour(const IsoContour& contour)
{
    for (std::size_t i = 0; i < contour.points.size(); ++i) {
        const IsoContourPoint& p = contour.points[i];
        std::fputs(vtl::common::format("  Point {}: ({}, {}, {}) Face: {}\n", i, p.position.GetX(),
                                       p.position.GetY(), p.position.GetZ(), p.face.idx())
                       .c_str(),
                   stdout);
    }
    std::fputs("\n", stdout);
}

void DumpIsoContours(const std::vector<IsoContour>& contours)
{
    for (const IsoContour& contour : contours) {
        std::fputs(vtl::common::format("IsoContour (IsoValue: {})\n", contour.IsoValue).c_str(), stdout);
        DumpIsoContour(contour);
    }
    // Flushed once after the whole list; DumpIsoContour on its own leaves its text to the stream's
    // buffering.
    std::fflush(stdout);
}

} // namespace geodesic
