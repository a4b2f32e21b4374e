/*
 * Turns tool-path polylines into contours, going down from passes to slices to single polylines
 * and keeping their nesting and order. For each polyline an empty contour is made first, then
 * filled from the vertices, and at last marked open or closed and given its sides. The functions
 * keep no state between calls.
 */
#include "camcore/ContourConversion.h"

#include <stdexcept>

namespace camcore {


void PassesToContours(const std::vector<PolyLinePass>& passes, double toolRadius, double depth, double secondValue,
                      double, std::list<ContourPass>& output)
{
    for (const PolyLinePass& pass : passes)
        output.push_back(PassToContours(pass, toolRadius, depth, secondValue));
}

ContourPass PassToContours(const PolyLinePass& pass, double toolRadius, double depth, double secondValue)
{
    ContourPass contours;
    for (const PolyLineSlice& slice : pass)
        contours.push_back(SliceToContours(slice, toolRadius, depth, secondValue));
    return contours;
}

ContourSlice SliceToContours(const PolyLineSlice& slice, double toolRadius, double depth, double secondValue)
{
    ContourSlice contours;
    // PolyLineToContour reads the first point of what it builds, so an empty polyline must not get
    // that far.
    for (const auto& polyline : slice)
        if (polyline.GetPointCount() > 1)
            contours.push_back(PolyLineToContour(polyline, toolRadius, depth, secondValue));
    return contours;
}

std::shared_ptr<CContour> PolyLineToContour(const cadcam::G3dPolyLine<double>& polyline, double toolRadius,
                                            double depth, double secondValue)
{
    const misc::ExtendedObject<cadcam::G3dPolyLine<double>, std::uint64_t> extended(polyline);
    auto contour = MakeContour(extended, depth, secondValue);
    // With depth 3 and tool radius 5, the vertex (1, 2, 10) gets its surface point at z = 7, its
    // offset point at 7.000005 and its target at z = 15. The zero side only fills the argument
    // until ComputeSides runs.
    for (const cadcam::Point3d& p : polyline)
        contour->AddPoint(MakeContourPoint(p, toolRadius, depth, secondValue, cadcam::Point3d(0, 0, 0), cadcam::Point3d(0, 0, 1)));
    // The ends can be compared only once all points are in.
    contour->SetClosed(contour->IsClosed(1e-12));
    contour->ComputeSides(false, contour->GetFirstPoint()->GetAxis());
    return contour;
}

std::shared_ptr<CContour> MakeContour(const misc::ExtendedObject<cadcam::G3dPolyLine<double>, std::uint64_t>& polyline,
                                      double depth, double secondValue)
{
    auto contour = std::make_shared<CContour>(depth, secondValue, CContour::Attributes::AttributeMap{});
    contour->SetReference(polyline.GetExtension());
    return contour;
}

std::shared_ptr<CIntersectionPoint> MakeContourPoint(const cadcam::Point3d& point, double toolRadius, double depth, double,
                                                     const cadcam::Point3d& side, const cadcam::Point3d& up)
{
    const cadcam::Point3d virtualSurfPnt = point - up * depth;
    const cadcam::Point3d virtualOffPnt = virtualSurfPnt + up * 5e-6;
    // The gap is 5e-6 times the length of up, so besides a zero up this also catches heights
    // around 1e11, where doubles are too coarse to hold it.
    if ((virtualOffPnt - virtualSurfPnt).GetLength() <= 1e-16)
        throw std::logic_error("Convertion failed: unexpected equal virtual surface and offset points");
    const double copied = 0.0;
    auto newPoint = std::make_shared<CIntersectionPoint>(0.0, 0.0, virtualOffPnt, virtualSurfPnt, 0, false, 100.0,
                                                         &copied);
    newPoint->SetSide(side, false);
    newPoint->SetToolPointAndTarget(point, point + up.Normalized() * toolRadius);
    return newPoint;
}

} // namespace camcore
