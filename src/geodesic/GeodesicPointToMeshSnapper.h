#pragma once

// Brings drive-curve points back onto the mesh after smoothing: every point
// moves along its own direction until it lies on the surface, and segments
// that cut through or hover above the surface get extra snapped points.

#include "DistTool/DistCalcMesh.h"
#include "geodesic/ExtendedPolyLine.h"

#include <memory>
#include <vector>

namespace geodesic {

class GeodesicPointToMeshSnapper
{
public:
    using Point = cadcam::TPoint3d<double>;
    using Calculator = distcalc::G3dIDistCalcMesh<double>;
    using PolyLines = std::vector<std::shared_ptr<ExtendedPolyLine>>;

    // Snaps every point of the polylines (pass 1), then subdivides their
    // segments (pass 2), in place. Throws std::logic_error when a point had
    // to move farther than the segment length to reach the mesh: the drive
    // curves pass their cut tolerance there, the limit a snapped point may
    // lie off its curve, while the tolerance is the finer snap tolerance.
    // passedOn is kept for the callers' sake and not read.
    GeodesicPointToMeshSnapper(std::shared_ptr<Calculator> calculator, double tolerance, double segmentLength,
                               double passedOn, PolyLines& polylines);

    // The mesh point reached from x by steps along d, at most 100 of them;
    // the nearest mesh point when d has no direction.
    Point SnapPoint(double tolerance, Point x, const Point& direction) const;
    // Inserts snapped midpoints between the last point of out and b where
    // the straight segment a-b leaves the surface; counter is shared by all
    // recursion levels of one input segment and caps them at 100.
    void Subdivide(const ExtendedPolyLinePoint& a, const ExtendedPolyLinePoint& b, ExtendedPolyLine& out,
                   int& counter) const;

    void SnapPoints(PolyLines& polylines) const;
    void RefinePolyLines(PolyLines& polylines) const;

    std::shared_ptr<Calculator> calculator;
    double tolerance;
    double segmentLength;
    double passedOn;
};

} // namespace geodesic
