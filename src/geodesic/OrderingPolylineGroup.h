#pragma once

#include "geodesic/OrderingPolyline.h"

#include <vector>

namespace geodesic {

// A run of ordering polylines cut one after the other, in machining order.
class OrderingPolylineGroup
{
public:
    using Point = OrderingPolyline::Point;

    OrderingPolylineGroup() = default;
    explicit OrderingPolylineGroup(const OrderingPolyline& polyline) : polylines{polyline} {}

    // The first point of the first polyline and the last point of the last;
    // std::logic_error for an empty group.
    Point GetStartPoint() const;
    Point GetEndPoint() const;

    std::vector<OrderingPolyline> GetPolylines() const { return polylines; }
    const std::vector<OrderingPolyline>& Polylines() const { return polylines; }
    void SetPolylines(std::vector<OrderingPolyline> value) { polylines = std::move(value); }

    // The polylines in reverse order, each keeping its direction.
    void ReverseOrder();
    // Every polyline reversed, the order kept.
    void ReverseDirections();
    void Append(const OrderingPolylineGroup& other);

private:
    std::vector<OrderingPolyline> polylines;
};

} // namespace geodesic
