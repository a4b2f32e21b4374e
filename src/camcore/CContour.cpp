/*
 * Judges closure on the offset points and directions on the surface points of a contour.
 * ComputeSides takes its travel directions from GetSurfaceTangent and crosses the reference axis
 * with them. The sides are written into the shared points, so whoever else holds these points sees
 * them change.
 */
#include "camcore/CContour.h"

#include "cadcam/Tolerances.h"

#include <stdexcept>

namespace camcore {

CContour::CContour(double firstValue_, double secondValue_, const Attributes::AttributeMap& attributes_)
    : Attributes(attributes_), firstValue(firstValue_), secondValue(secondValue_)
{
}

CContour::CContour(const CContour& other) : ToolPathSection(other), Attributes(other)
{
    throw std::runtime_error("todo: make a deep copy of points");
}

const CContour::PointPtr& CContour::GetFirstPoint() const
{
    if (points.empty())
        throw std::logic_error("ERR_NO_POINT_AVAIL_IN_CONTOUR");
    return points.front();
}

bool CContour::IsClosed(double tolerance) const
{
    return points.size() >= 3
           && (points.back()->GetOffsetPoint() - points.front()->GetOffsetPoint()).GetLength() < tolerance;
}

CContour::Point CContour::GetSurfaceTangent(std::size_t position) const
{
    const Point& from = points[position]->GetSurfacePoint();
    for (std::size_t k = position + 1; k < points.size(); ++k) {
        const Point step = points[k]->GetSurfacePoint() - from;
        // Squared length: points within 1e-9 of the start are passed over as duplicates, which
        // also keeps Normalized away from a zero step.
        if (step.Length2() > 1e-18)
            return step.Normalized();
    }
    return {};
}

void CContour::ComputeSides(bool reverse, const Point& referenceAxis)
{
    const Point& r = referenceAxis;
    const auto parallelToAxis = [&r](const Point& v) { return Cross(r, v).Length2() < 1e-24; };
    Point lastMove;
    for (std::size_t position = 0; position < points.size(); ++position) {
        Point move;
        for (std::size_t search = position;;) {
            move = GetSurfaceTangent(search);
            if (reverse)
                move = -move;
            if (++search == points.size())
                break;
            // The search goes forward only until a usable direction is known: a plunge at the
            // start takes the first sideways move after it, a later one the move before it.
            if (parallelToAxis(move) && !cadcam::IsZeroValue(lastMove.Length2())) {
                move = lastMove;
                break;
            }
            if (!parallelToAxis(move))
                break;
        }
        if (!cadcam::IsZeroValue(move.Length2()))
            lastMove = move;
        else if (!cadcam::IsZeroValue(lastMove.Length2()))
            move = lastMove;
        else
            move = parallelToAxis(Point(1, 0, 0)) ? Point(0, 1, 0) : Point(1, 0, 0);
        // With axis (0,0,1) and travel (1,0,0) the side is (0,1,0); reverse gives (0,-1,0).
        Point side = Cross(r, move);
        // A zero reference axis ends here, since its cross product with anything is zero.
        if (side.Length2() < 1e-24)
            side = Point(1, 0, 0);
        else
            side.Normalize();
        points[position]->SetSide(side, false);
    }
}

} // namespace camcore
