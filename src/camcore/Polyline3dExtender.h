#pragma once

#include "cadcam/G3dPolyLine.h"
#include "cadcam/TMesh.h"
#include "DistTool/DistCalcMesh.h"

#include <memory>
#include <vector>

namespace camcore {

class GeodesicSmartProjection;
class MeshDistCalcHolder;

// Fixes both ends of open guide polylines against the mesh boundary: an end
// hanging off the mesh is cut back where the curve crosses the boundary, an
// end near the boundary is snapped onto it, and one that stops short is
// lengthened along a plane slice of the surface up to the boundary.
class Polyline3dExtender
{
public:
    using Point = cadcam::TPoint3d<double>;
    using Polyline = cadcam::G3dPolyLine<double>;
    using CurveList = std::vector<std::shared_ptr<Polyline>>;

    Polyline3dExtender(double tolerance, double directionCos, double crossingCos);

    // kind 0 trims and extends, 1 only trims, 2 only extends. True when a
    // guide changed. Without mesh boundaries the containment curves stand
    // in for them.
    bool Run(bool onFirstMesh, const CurveList& containment, MeshDistCalcHolder& holder,
             GeodesicSmartProjection* projection, CurveList& guides, int kind);

    double reach;
    double directionCos;
    double crossingCos;
    double maxProjectedDistance2;
    double turnBackAngle;
    double targetAngle;
    double snapDistance2;
    double chordLength;
    double tolerance;
    bool boundariesMissing = false;

private:
    bool ExtendPolyline(Polyline& guide);
    bool ExtendEnd(Polyline& guide, bool atEnd);
    void EndDirectionPoints(const Polyline& guide, bool atEnd, Point& r, Point& e) const;
    bool TrimOverhang(Polyline& guide, bool atEnd, const Polyline& boundary) const;
    bool ClosestBoundaryApproach(const Polyline& boundary, const Point& a0, const Point& a1, const Point& normal,
                                 double& value, Point& onGuide, Point& onMesh) const;
    bool IsDirectionCompatible(const Point& normal, const Point& d1, const Point& d2) const;
    bool ExtendAlongSurface(Polyline& guide, bool atEnd, const Polyline& boundary) const;
    bool FindTargetPoint(const Polyline& boundary, const Point& e, Point& c, const Point& w, Point& target) const;
    bool SliceToTarget(const Point& target, const Point& e, Polyline& slice) const;
    void InsertSliceCurve(Polyline& guide, bool atEnd, const Point& target, const Point& e, const Point& c,
                          const Polyline& slice) const;

    std::shared_ptr<cadcam::TMesh<double>> mesh;
    std::shared_ptr<distcalc::G3dIDistCalcMesh<double>> distCalc;
    std::vector<Polyline> boundaries;
    int kind = 0;
};

// The squared distance of the two points seen along the normal.
double ProjectedSquaredDistance(const cadcam::TPoint3d<double>& normal, const cadcam::TPoint3d<double>& a,
                                const cadcam::TPoint3d<double>& b);

} // namespace camcore
