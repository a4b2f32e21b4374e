/*
 * Copies a curve point into a staircase point, where the curve's flags 4 and 5 become flags 3 and
 * 4.
 */
#include "geodesic/StaircasePoint.h"

#include "geodesic/ExtendedPoint.h"

namespace geodesic {

StaircasePoint::StaircasePoint(const ExtendedPoint& p)
    : position(p.GetTipPoint()), normal(p.GetNormal()), geodesicDistance(p.GetGeodesicDistance()), flag1(false),
      skipped(p.IsSkipped()), flag3(p.GetFlag4()), relativeHeight(p.GetRelativeHeight()), flag4(p.GetFlag5()),
      flag5(false)
{
}

} // namespace geodesic
