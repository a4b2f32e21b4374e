/*
 * Sets up and releases the state that a contour trace keeps on a mesh, and tells whether a level
 * lies on an end of the distance field. The constructor attaches sample, level range and band
 * properties to the caller's mesh, derives the tolerances and gathers the end points of the source
 * curves. The destructor takes the properties off again, so the mesh has to be alive at both
 * moments.
 */
#include "geodesic/GeodesicContourTracer.h"

#include "misc/FastTrig.h"

#include <algorithm>
#include <cmath>

namespace geodesic {

// The geodesic pointer is dereferenced in the initialiser list and must not be null. The stepover
// must not be zero, because nearCurveLevel is the near-curve distance counted in stepovers: a
// distance of 3 with a stepover of 2 gives 1.5.
GeodesicContourTracer::GeodesicContourTracer(
    Mesh& mesh_, double referenceLength_, bool twoFieldMode_, double stepover_, double offset_, double secondOffset_,
    const std::shared_ptr<db::GeodesicT<Mesh>>& geodesic_, bool refineContours_, double nearCurveDistance_,
    DistanceCalculators* distanceCalculators_, const std::vector<VertexChain>* containmentChains_,
    const std::vector<VertexChain>* sourceCurves_, double normalBlendRadius_, double curveEndDistance_,
    bool medialAxisOption_, int containmentMode_, bool needMedialAxis_, bool refineCrossings_,
    double halfCurveEndDistance_, double normalSmoothingRadius_, double normalSmoothingParameter_,
    double pointReductionLength_)
    : mesh(&mesh_), vertexDataProperty(geodesic_->vdata_), twoFieldMode(twoFieldMode_),
      referenceLength(referenceLength_), stepover(stepover_), offset(offset_), secondOffset(secondOffset_),
      geodesic(geodesic_), fieldCalculator(&mesh_, geodesic_.get(), stepover_, offset_, secondOffset_, twoFieldMode_),
      refineContours(refineContours_), nearCurveDistance(nearCurveDistance_),
      nearCurveLevel(nearCurveDistance_ / stepover_), distanceCalculators(distanceCalculators_),
      containmentChains(containmentChains_), sourceCurves(sourceCurves_), normalBlendRadius(normalBlendRadius_),
      curveEndDistance(curveEndDistance_), medialAxisOption(medialAxisOption_), containmentMode(containmentMode_),
      needMedialAxis(needMedialAxis_), refineCrossings(refineCrossings_), halfCurveEndDistance(halfCurveEndDistance_),
      normalSmoothingRadius(normalSmoothingRadius_), normalSmoothingParameter(normalSmoothingParameter_),
      pointReductionLength(pointReductionLength_), cosFourDegrees(misc::CosDeg(4.0)),
      halfSqrtTwo(misc::CosDeg(45.0)), sinOneDegree(misc::SinDeg(1.0))
{
    mesh->add_property(edgeSamplesProperty);
    mesh->add_property(edgeLevelRangeProperty);
    mesh->add_property(faceLevelRangeProperty);
    mesh->add_property(faceEvaluateProperty);
    // Sections of neighbouring faces meet at the very same crossing point;
    // the join only has to absorb rounding.
    joinTolerance = std::max(referenceLength * 1e-6, tolerance);
    maxDistanceSlope = sinOneDegree;
    BuildTemplateGrid();
    if (sourceCurves)
        for (const VertexChain& chain : *sourceCurves) {
            // An empty chain has no front or back to read.
            if (chain.empty())
                continue;
            // Each chain adds two entries, so a chain of one vertex, or one that ends on its first
            // vertex, stores the same point twice.
            const auto& first = mesh->point(chain.front());
            const auto& last = mesh->point(chain.back());
            curveEndPoints.emplace_back(first[0], first[1], first[2]);
            curveEndPoints.emplace_back(last[0], last[1], last[2]);
        }
}

GeodesicContourTracer::~GeodesicContourTracer()
{
    mesh->remove_property(edgeSamplesProperty);
    mesh->remove_property(edgeLevelRangeProperty);
    mesh->remove_property(faceLevelRangeProperty);
    mesh->remove_property(faceEvaluateProperty);
}

bool GeodesicContourTracer::IsIsoValueAtFieldEnd(double isoValue) const
{
    // An offset moves the level away from the field's end: level 0 with offset 0 passes, level 0
    // with offset 0.5 does not.
    if (std::abs(isoValue) <= tolerance && std::abs(offset) <= 1e-16)
        return true;
    // Level 1 counts only in the two-field mode, and depends on the second offset alone.
    return twoFieldMode && std::abs(isoValue - 1) <= tolerance && std::abs(secondOffset) <= 1e-16;
}

} // namespace geodesic
