/*
 * Pairs each extended curve with a plain polyline of its tip points and a distance calculator, and
 * numbers the cuts by geodesic distance. Reversing or replacing the geometry rebuilds the
 * calculator, since it must match the polyline it measures. Groups treat their cuts as one path,
 * from the start of the first to the end of the last.
 */
#include "geodesic/OrderingPolyline.h"

#include "geodesic/OrderingPolylineGroup.h"

#include <algorithm>
#include <stdexcept>

namespace geodesic {

// The calculator reads the member polyLine, as the parameter has been moved from by then. This
// needs polyLine to be declared before distCalc in the class, and a non-null polyline.
OrderingPolyline::OrderingPolyline(std::shared_ptr<ExtendedPolyLine> extendedPolyLine_,
                                   std::shared_ptr<PolyLine> polyLine_)
    : extendedPolyLine(std::move(extendedPolyLine_)), polyLine(std::move(polyLine_)),
      distCalc(std::make_shared<cadcam::DistCalcPolyLineOpt>(*polyLine))
{
}

// Both point sequences are reversed in place, so every holder of these curves sees the change.
// Segment hiding applied to the old calculator has to be applied again.
void OrderingPolyline::Reverse()
{
    auto& points = extendedPolyLine->GetPoints();
    std::reverse(points.begin(), points.end());
    std::reverse(polyLine->begin(), polyLine->end());
    distCalc = std::make_shared<cadcam::DistCalcPolyLineOpt>(*polyLine);
}

// Changes what is measured against but leaves polyLine alone, so the two may differ afterwards.
void OrderingPolyline::ResetDistCalc(const std::shared_ptr<PolyLine>& g)
{
    distCalc = std::make_shared<cadcam::DistCalcPolyLineOpt>(*g);
}

void OrderingPolyline::SetPolyLine(const std::shared_ptr<PolyLine>& g)
{
    polyLine = g;
    ResetDistCalc(g);
}

std::shared_ptr<cadcam::G3dPolyLine<double>> ToG3dPolyLine(const ExtendedPolyLine& e)
{
    auto polyline = std::make_shared<cadcam::G3dPolyLine<double>>();
    for (const ExtendedPoint& p : e.GetPoints())
        polyline->AddPoint(p.GetTipPoint());
    return polyline;
}

void CreateOrderingPolylines(const std::vector<std::shared_ptr<ExtendedPolyLine>>& extendedPolyLines,
                             std::vector<OrderingPolyline>& target)
{
    for (const auto& e : extendedPolyLines) {
        if (!e || e->IsEmpty())
            continue;
        target.emplace_back(e, ToG3dPolyLine(*e));
    }

    // Levels are ranks of the distinct front distances: 0, 2.5, 2.5, 5 become 0, 1, 1, 2. Values
    // are compared exactly, and entries already in target are ranked again along with the new
    // ones.
    std::vector<double> distances;
    distances.reserve(target.size());
    for (const OrderingPolyline& p : target)
        distances.push_back(p.GetExtendedPolyLine()->Front().GetGeodesicDistance());
    std::vector<double> distinct = distances;
    std::sort(distinct.begin(), distinct.end());
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    for (std::size_t i = 0; i < target.size(); ++i) {
        const auto at = std::lower_bound(distinct.begin(), distinct.end(), distances[i]);
        target[i].SetLevel(static_cast<std::uint64_t>(at - distinct.begin()));
    }
}

void WriteBackExtendedPolyLines(const std::vector<OrderingPolyline>& orderingPolylines,
                                std::vector<std::shared_ptr<ExtendedPolyLine>>& extendedPolyLines)
{
    extendedPolyLines.clear();
    extendedPolyLines.reserve(orderingPolylines.size());
    for (const OrderingPolyline& p : orderingPolylines)
        extendedPolyLines.push_back(p.GetExtendedPolyLine());
}

OrderingPolylineGroup::Point OrderingPolylineGroup::GetStartPoint() const
{
    if (polylines.empty())
        throw std::logic_error("the start point of an empty polyline group is asked for");
    return polylines.front().GetStartPoint();
}

OrderingPolylineGroup::Point OrderingPolylineGroup::GetEndPoint() const
{
    if (polylines.empty())
        throw std::logic_error("the end point of an empty polyline group is asked for");
    return polylines.back().GetEndPoint();
}

// Travelling a group backwards takes both this and ReverseDirections: only then does the old end
// point become the start point.
void OrderingPolylineGroup::ReverseOrder()
{
    std::reverse(polylines.begin(), polylines.end());
}

void OrderingPolylineGroup::ReverseDirections()
{
    for (OrderingPolyline& p : polylines)
        p.Reverse();
}

void OrderingPolylineGroup::Append(const OrderingPolylineGroup& other)
{
    const std::vector<OrderingPolyline> added = other.polylines; // other may be this group
    polylines.insert(polylines.end(), added.begin(), added.end());
}

} // namespace geodesic
