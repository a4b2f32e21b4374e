#pragma once

#include "DistTool/DistCalcMesh.h"
#include "cadcam/G3dLine.h"
#include "cadcam/G3dPolyLine.h"

#include <memory>

namespace meshtools {

// Cuts the start or the end of a cut back to where it comes closest to a
// limiting polyline, when the two really meet there: their closest
// segments touch, or the gap left vanishes in the surface's tangent plane.
// All three thresholds are compared with squared distances.
class PolylineEndTrimmer
{
public:
    PolylineEndTrimmer() = default;

    // atEnd: trim the end (true) or the start (false). True when the cut
    // was trimmed.
    bool TrimEnd(bool atEnd, const cadcam::G3dPolyLine<double>& other,
                 const std::shared_ptr<cadcam::G3dPolyLine<double>>& cut,
                 const std::shared_ptr<distcalc::G3dIDistCalcMesh<double>>& calc) const;

    // The closest points of seg and the nearest segment of other (segment
    // pairs that are parallel are skipped); false when no pair had any.
    bool FindClosestSegment(const cadcam::G3dPolyLine<double>& other, const cadcam::G3dLine<double>& seg,
                            cadcam::TPoint3d<double>& onSegment, cadcam::TPoint3d<double>& onOther,
                            double& squaredDistance) const;

    double GetSearchTolerance() const { return searchTolerance; }
    double GetSampleDistance() const { return sampleDistance; }
    double GetMaximumGap() const { return maximumGap; }

private:
    double searchTolerance = 0.01;
    double sampleDistance = 0.1;
    double maximumGap = 0.01;
};

} // namespace meshtools
