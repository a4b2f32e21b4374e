/*
 * Flattens planar elements into one polyline by double dispatch: Accept on an element calls the
 * matching Visit, which adds points to the shared target. A contour passes the same visitor to its
 * elements in order, so their points follow on from one another and nested contours recurse.
 * Polygonize wraps this for a fresh result. SimplifyPolyLine works separately on a finished
 * polyline, going through Boost.Geometry and back.
 */
#include "cadcam/G2dGeometryPolygonizer.h"

#include "cadcam/G2dContour.h"
#include "cadcam/G2dLine.h"
#include "cadcam/G2dPoint.h"

#include <boost/geometry.hpp>
#include <boost/geometry/geometries/linestring.hpp>
#include <boost/geometry/geometries/point_xy.hpp>

#include <stdexcept>

namespace cadcam {

template <typename T>
void G2dGeometryPolygonizer<T>::Visit(const G2dPoint<T>& point)
{
    target->AddPoint(point.GetPoint());
}

template <typename T>
void G2dGeometryPolygonizer<T>::Visit(const G2dLine<T>& line)
{
    // AddPoint drops a point that coincides with the target's last one, so consecutive lines share
    // their joint: (0,0)-(1,0) followed by (1,0)-(1,1) yields three points, not four.
    target->AddPoint(line.GetStartPoint());
    target->AddPoint(line.GetEndPoint());
}

template <typename T>
void G2dGeometryPolygonizer<T>::Visit(const G2dPolyLine<T>& polyline)
{
    auto p = polyline.begin();
    // Only the joint with what the target holds is merged; repeated points
    // inside the polyline stay.
    if (!target->IsEmpty())
        while (p != polyline.end() && IsEqual(*p, target->GetEndPoint(), T(DefaultPointTolerance())))
            ++p;
    for (; p != polyline.end(); ++p)
        target->AppendPoint(*p);
}

template <typename T>
void G2dGeometryPolygonizer<T>::Visit(const G2dContour<T>& contour)
{
    if (contour.IsEmpty())
        return;
    const T length = contour.GetLength();
    // A contour this short collapses to one point: the target is emptied and receives just the
    // start.
    if (length <= T(DefaultPointTolerance())) {
        target->Clear();
        target->AddPoint(contour.GetStartPoint());
        return;
    }
    for (const auto& element : contour)
        element->Accept(*this);
    // The target can miss exact closure when AddPoint dropped the contour's last point as
    // coinciding with the one before. The positive length also guarantees the two points that
    // Close demands and the non-empty target that IsClosed demands.
    if (length > 0 && contour.GetStartPoint() == contour.GetEndPoint() && target->GetLength() > 0
        && !target->IsClosed())
        target->Close();
}

// The member bodies live in this source file, so another scalar type needs its own instantiation
// here.
template class G2dGeometryPolygonizer<double>;

void Polygonize(const G2dGeometry<double>& element, G2dPolyLine<double>& target, double tolerance)
{
    // Clearing comes first, so the element must not be the target itself or its points would be
    // lost before they are read.
    target.Clear();
    G2dGeometryPolygonizer<double> polygonizer(target, tolerance);
    element.Accept(polygonizer);
}

G2dPolyLine<double> SimplifyPolyLine(const G2dPolyLine<double>& polyline, double tolerance)
{
    namespace bg = boost::geometry;
    using BoostPoint = bg::model::d2::point_xy<double>;
    bg::model::linestring<BoostPoint> source, simplified;
    source.reserve(polyline.GetPointCount());
    for (const auto& p : polyline)
        source.emplace_back(p.GetX(), p.GetY());
    try {
        if (source.size() < 3 || tolerance < 0)
            simplified = source;
        else
            bg::simplify(source, simplified, tolerance);
    } catch (const bg::exception& e) {
        // Rethrown as a standard exception, so callers need not know the Boost type.
        throw std::runtime_error(e.what());
    }
    std::vector<TPoint2d<double>> points;
    points.reserve(simplified.size());
    for (const auto& p : simplified)
        points.emplace_back(p.x(), p.y());
    G2dPolyLine<double> result(points.begin(), points.end());

    if (result.GetPointCount() >= 3 && result.IsClosed()) {
        const std::size_t n = result.GetPointCount();
        const TPoint2d<double> firstDir = result[1] - result[0];
        const TPoint2d<double> lastDir = result[n - 1] - result[n - 2];
        // Whole edge vectors are compared, length included. For (1,0), (2,0), (2,2), (0,2), (0,0),
        // (1,0) both are (1,0): the two copies of the seam point go and (2,0) is appended, which
        // leaves a closed square of five points.
        if (IsEqual(firstDir, lastDir, tolerance)) {
            result.Erase(result.begin());
            result.Erase(result.end() - 1);
            result.AddPoint(TPoint2d<double>(result[0]));
        }
    }
    return result;
}

} // namespace cadcam
