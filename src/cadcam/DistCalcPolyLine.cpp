/*
 * Finds the nearest segment by measuring every one, then projects the point once more, onto the
 * winner only, to get the foot and parameter.
 */
#include "cadcam/DistCalcPolyLine.h"

#include "cadcam/MinSquaredDistance.h"

#include <cmath>

namespace cadcam {

template <typename PolyLine>
double DistCalcPolyLine<PolyLine>::CalcMinDistance(const Point& point, Point& foot, double& parameter,
                                                   std::uint64_t& segmentIndex) const
{
    const PolyLine& polyline = *this->GetPolyLine();
    double best = 1e308;
    auto bestSegment = polyline.SegmentsBegin();
    std::uint64_t counter = 0;
    for (auto s = polyline.SegmentsBegin(), e = polyline.SegmentsEnd(); s != e; ++s, ++counter) {
        const double d = std::sqrt(MinSquaredDistance::Calculate(point, *s));
        if (d < best) {
            best = d;
            bestSegment = s;
            segmentIndex = counter;
        }
    }
    ProjectPointOnSegment(point, bestSegment->GetStartPoint(), bestSegment->GetEndPoint(), parameter, foot);
    return best;
}

// The member's body is visible only here, so another polyline type needs its own instantiation
// beside this one, matching the extern declaration in the header.
template class DistCalcPolyLine<G2dPolyLine<double>>;

} // namespace cadcam
