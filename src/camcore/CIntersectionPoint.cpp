/*
 * Stores a tool axis as direction and length, and two switches as bits of one word.
 * SetToolPointAndTarget changes the axis through SetAxis, so a kept side angle follows there too.
 * The constructor sets the axis directly, at a time when there is no angle to carry.
 */
#include "camcore/CIntersectionPoint.h"

#include "camcore/SideAngle.h"

#include <stdexcept>

namespace camcore {

CIntersectionPoint::CIntersectionPoint(double firstParameter_, double secondParameter_, const Point& offsetPoint_,
                                       const Point& surfacePoint_, std::uint64_t reference_, bool flag_,
                                       double value_, const double* copiedValue_)
    : SurfIntPoint(firstParameter_, secondParameter_, offsetPoint_, surfacePoint_, reference_, flag_, value_),
      toolPoint(surfacePoint_),
      axis(offsetPoint_ - surfacePoint_),
      copiedValue(copiedValue_ ? *copiedValue_ : 0.0)
{
    axisLength = axis.GetLength();
    if (axisLength > 0)
        axis /= axisLength;
}

void CIntersectionPoint::SetSideAngleKept(bool keep)
{
    // The operators yield int, hence the casts; the side flag in bit 0 stays as it is.
    flags = keep ? static_cast<std::uint16_t>(flags | keepSideAngleBit)
                 : static_cast<std::uint16_t>(flags & ~keepSideAngleBit);
}

void CIntersectionPoint::SetSide(const Point& vector, bool flagBit)
{
    side = FloatPoint(vector);
    flags = flagBit ? static_cast<std::uint16_t>(flags | 1u) : static_cast<std::uint16_t>(flags & ~1u);
}

void CIntersectionPoint::SetAxis(const Point& vector)
{
    // Read before axis is overwritten: the transport needs the old direction as well as the new
    // one.
    const bool keep = IsSideAngleKept();
    const Point oldUp = axis;
    const double oldAngle = sideAngle;
    axis = vector;
    axisLength = vector.GetLength();
    if (!(axisLength > 0))
        throw std::logic_error("CANNOT_NORMALIZE_NULL_VEC");
    axis /= axisLength;
    if (keep)
        sideAngle = TransportSideAngle(oldUp, oldAngle, axis);
}

void CIntersectionPoint::SetToolPointAndTarget(const Point& point, const Point& target)
{
    // From point (0,0,10) to target (0,0,60) the axis becomes (0,0,1) with length 50.
    toolPoint = point;
    SetAxis(target - point);
}

} // namespace camcore
