#pragma once

#include "OpenMeshAdapters/MeshTraits.h"
#include "cadcam/TPoint3d.h"
#include "geodesic/ExtendedPolyLine.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace geodesic {

// The settings of the corner smoothing of drive curves, as the drive-curve
// post-processing builds them.
struct CornerSmoother
{
    // A corner radius of (nearly) 0 falls back to twice the fine distance,
    // and curves shorter than four fine distances count as short.
    CornerSmoother(double cornerRadius_, double angleDegrees, double closingTolerance_,
                   const cadcam::TPoint3d<double>& startPoint_, double fineDistance_, double maxStepover)
        : cornerRadius(cornerRadius_), closingTolerance(closingTolerance_), startPoint(startPoint_),
          shortCurveLength(2 * cornerRadius_), angleLimit(angleDegrees * 0.017453292519943295),
          fineDistance(fineDistance_), halfStepover(maxStepover * 0.5)
    {
        if (cornerRadius_ <= 1e-12) {
            cornerRadius = 2 * fineDistance_;
            shortCurveLength = 4 * fineDistance_;
        }
    }

    double cornerRadius;
    double closingTolerance;
    cadcam::TPoint3d<double> startPoint;
    double shortCurveLength;
    // A curve turning by more than this has a corner (radians).
    double angleLimit;
    double fineDistance;
    double halfStepover;
    std::int32_t minSampleCount = 4;
};

// The step between the smoothers and the snapping of the drive curves; it
// changes nothing.
inline void FinishSmoothedCurves(const OpenMesh::TriMesh_ArrayKernelT<MyTraits>&, double,
                                 const std::vector<std::shared_ptr<ExtendedPolyLine>>&)
{
}

} // namespace geodesic
